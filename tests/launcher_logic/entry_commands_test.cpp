// The current entry and the Add, Edit and Delete commands on it, without
// windows: every way of making an entry current, followed by a command, acts
// on the entry whose texts are shown.

#include "launcher/logic/entry_commands.h"

#include <gtest/gtest.h>

namespace {

// Two DOS entries of the same name with different files, one more DOS entry
// and a Windows one.
const std::vector<std::string> kRaw = {
    "Chess", "C:\\A\\CHESS.EXE", "NONE", " ", "Chess",  "C:\\B\\CHESS.EXE", "NONE",      " ",
    "doom",  "C:\\DOOM.EXE",     "none", " ", "Write+", "C:\\WRITE.EXE",    "C:\\W.EXE", " "};

class Commands : public ::testing::Test {
  protected:
    // The sixteen raw lines become four entries. loadlists sorts them, so the tests count on DOS
    // items 0 (Chess in C:\A), 1 (Chess in C:\B) and 2 (doom), and on Windows item 0 (Write).
    // ListsLoaded comes last because it is given the loaded catalogue.
    void SetUp() override {
        session.catalogue.rawdata = LineList(kRaw);
        session.catalogue.loadlists();
        session.current.ListsLoaded(session.catalogue);
    }
    CurrentEntry& current() { return session.current; }
    // The texts shown: search | status | name | RUN | SETUP.
    std::string Shown() const {
        const Details& d = session.current.Shown();
        return d.search + "|" + d.status + "|" + d.name + "|" + d.run + "|" + d.setup;
    }
    std::vector<std::string> Raw() const { return session.catalogue.rawdata.lines(); }
    // Both steps are needed: SearchEdited only takes over the typed text, and Search then looks it
    // up in the catalogue.
    void Search(const std::string& typed) {
        current().SearchEdited(typed);
        current().Search(session.catalogue);
    }

    LauncherSession session;
};

TEST_F(Commands, AClickShowsTheItemsOwnTextsAndEditOpensWithThem) {
    // The list item has lost the "+" that the raw name Write+ carries. The kind survives as
    // windowsProgram, and AddOpening takes it over from the current entry too.
    current().ListClick(session.catalogue, EntryKind::Win, 0);
    EXPECT_EQ(Shown(), "Write|Write|Write|C:\\WRITE.EXE|C:\\W.EXE");
    const auto opening = EditOpening(current());
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->name, "Write");
    EXPECT_TRUE(opening->windowsProgram);
    EXPECT_TRUE(AddOpening(current()).windowsProgram);
}

TEST_F(Commands, AnAcceptedEditReplacesTheShownEntry) {
    // Item 1 is the second Chess, so the edit must leave the one in C:\A alone.
    current().ListClick(session.catalogue, EntryKind::Dos, 1);
    EditorFields saved = *EditOpening(current());
    saved.name = "Chess 2";
    FinishEdit(session, {.saved = saved, .savePressed = true});
    EXPECT_TRUE(session.changed);
    // The blank sorts before the field separator: Chess 2 comes first.
    EXPECT_EQ(Raw(),
              (std::vector<std::string>{"Chess 2", "C:\\B\\CHESS.EXE", "NONE", " ", "Chess",
                                        "C:\\A\\CHESS.EXE", "NONE", " ", "Doom", "C:\\DOOM.EXE",
                                        "none", " ", "Write+", "C:\\WRITE.EXE", "C:\\W.EXE", " "}));
    // Save emptied the search box: Edit and Delete wait for a new choice.
    EXPECT_EQ(Shown(), "|Chess|Chess||");
    // The name shown still reads Chess, but with no entry designated both commands refuse.
    EXPECT_FALSE(EditOpening(current()));
    EXPECT_FALSE(DeleteAsks(current()));
}

TEST_F(Commands, ACancelledEditKeepsTheShownEntryTheOneActedOn) {
    current().ListClick(session.catalogue, EntryKind::Dos, 2);
    // An outcome without a pressed Save leaves catalogue and selection as they were, so the delete
    // below removes item 2, Doom, and both Chess entries stay.
    FinishEdit(session, {});
    EXPECT_FALSE(session.changed);
    EXPECT_EQ(current().Selected(EntryKind::Dos), 2u);
    ASSERT_TRUE(DeleteAsks(current()));
    DeleteCurrent(session);
    EXPECT_EQ(session.catalogue.doslist(), (std::vector<std::string_view>{"Chess", "Chess"}));
    EXPECT_EQ(Shown(), "||||");
    EXPECT_TRUE(session.changed);
}

TEST_F(Commands, ASearchForOneOfTwoEqualNamesActsOnTheOneFound) {
    // The search text may reach past the name into the record line: "Chess^C:\B" is the start of
    // "Chess^C:\B\CHESS.EXE^NONE" and so passes over item 0, whose line goes on with C:\A.
    Search("Chess^C:\\B");
    EXPECT_EQ(Shown(), "Chess^C:\\B||Chess|C:\\B\\CHESS.EXE|NONE");
    EXPECT_EQ(current().Item(), 1u);
    DeleteCurrent(session);
    EXPECT_EQ(
        session.catalogue.dosdata(),
        (std::vector<std::string_view>{"Chess^C:\\A\\CHESS.EXE^NONE", "Doom^C:\\DOOM.EXE^none"}));
}

TEST_F(Commands, AListPageWithoutSelectionDesignatesNothing) {
    current().ListClick(session.catalogue, EntryKind::Dos, 0);
    // The Windows page has no selection, so the texts are emptied, while the selection on the DOS
    // page is kept for the return to it at the end.
    current().ShowPageSelection(session.catalogue, EntryKind::Win);
    EXPECT_EQ(Shown(), "||||");
    EXPECT_EQ(current().Kind(), EntryKind::Win);
    // Text typed into the box without a search designates nothing either.
    current().SearchEdited("typed");
    EXPECT_FALSE(EditOpening(current()));
    EXPECT_FALSE(DeleteAsks(current()));
    // Back on the DOS page its selection is shown again.
    current().ShowPageSelection(session.catalogue, EntryKind::Dos);
    EXPECT_EQ(Shown(), "Chess|Chess|Chess|C:\\A\\CHESS.EXE|NONE");
}

TEST_F(Commands, EmptyingTheSearchBoxClearsBothSelections) {
    current().ListClick(session.catalogue, EntryKind::Win, 0);
    // This search moves the DOS selection to item 2 without touching the Windows one; the empty
    // search below clears both and brings the kind back to DOS.
    Search("d");
    EXPECT_EQ(current().Selected(EntryKind::Dos), 2u);
    EXPECT_EQ(current().Selected(EntryKind::Win), 0u);
    Search("");
    EXPECT_EQ(current().Selected(EntryKind::Dos), std::nullopt);
    EXPECT_EQ(current().Selected(EntryKind::Win), std::nullopt);
    EXPECT_EQ(current().Kind(), EntryKind::Dos);
    EXPECT_EQ(Shown(), "||||");
}

TEST_F(Commands, AddSavedFilesTheEntryUnderItsKind) {
    current().ListClick(session.catalogue, EntryKind::Dos, 0);
    EditorFields fields = AddOpening(current());
    EXPECT_FALSE(fields.windowsProgram);
    // The name already ends in "+" and the entry is a Windows one: it must be listed as Paint,
    // with the marker taken off.
    fields = {.name = "Paint+", .run = "C:\\PB.EXE", .setup = "NONE", .windowsProgram = true};
    FinishAdd(session, {.saved = fields, .savePressed = true});
    EXPECT_EQ(session.catalogue.winlist(), (std::vector<std::string_view>{"Paint", "Write"}));
    EXPECT_EQ(current().Selected(EntryKind::Dos), std::nullopt);
    EXPECT_TRUE(session.changed);
}

TEST_F(Commands, CatalogueRoutinesWorkWithoutACurrentEntry) {
    // A Windows entry replaced by fields without windowsProgram moves to the DOS list. Notepad
    // sorts behind Doom, so position 0 is still the Chess in C:\A when DeleteEntry takes it.
    ReplaceEntry(session.catalogue, EntryKind::Win, 0,
                 {.name = "Notepad", .run = "N.EXE", .setup = "none", .windowsProgram = false});
    DeleteEntry(session.catalogue, EntryKind::Dos, 0);
    AddEntry(session.catalogue,
             {.name = "zork", .run = "Z.EXE", .setup = "NONE", .windowsProgram = false});
    EXPECT_EQ(session.catalogue.doslist(),
              (std::vector<std::string_view>{"Chess", "Doom", "Notepad", "Zork"}));
    EXPECT_TRUE(session.catalogue.winlist().empty());
    // The one Windows entry has moved away, so position 0 is out of range and must throw.
    EXPECT_THROW(DeleteEntry(session.catalogue, EntryKind::Win, 0), std::exception);
}

} // namespace
