// Each DOS entry's own settings beside the catalogue: the file, and how the
// settings follow Edit and Delete only as far as the catalogue is saved.

#include "common/line_list.h"
#include "launcher/logic/catalogue.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/entry_settings.h"
#include "launcher/logic/launcher_session.h"
#include "platform/failure.h"
#include "tests/launcher_logic/recording_view.h"
#include "tests/support/temp_root.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Settings the tests below share. They differ in key, so a setting that ends up under the wrong
// entry shows.
const win::DosBoxSetting kSmall{"dosbox", "memsize", "4"};
const win::DosBoxSetting kCga{"dosbox", "machine", "cga"};
const win::DosBoxSetting kFast{"cpu", "cycles", "max"};

TEST(EntrySettingsFile, IsWrittenAsGroupsAndReadBack) {
    TempRoot root;
    EntrySettings settings;
    // The name is given as "doom" and expected as "Doom" in the file: an entry's key already
    // carries the capital letter, or the lookup by record below would miss it.
    settings.Set(EntryKeyOf(EntryKind::Dos, "doom", "C:\\DOOM\\DOOM.EXE"), {kSmall, kFast});
    settings.Set(EntryKeyOf(EntryKind::Dos, "Zork", "C:\\ZORK\\ZORK.COM -x"), {kCga});
    settings.Save("C:\\WINDOWS\\dosset.ini");
    // The first letter as a rebuild writes the name.
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "WINDOWS" / "dosset.ini"),
              "[program]\r\nDoom\r\nC:\\DOOM\\DOOM.EXE\r\ndosbox.memsize=4\r\ncpu.cycles=max\r\n"
              "\r\n[program]\r\nZork\r\nC:\\ZORK\\ZORK.COM -x\r\ndosbox.machine=cga\r\n\r\n");
    EntrySettings read;
    read.Load("C:\\WINDOWS\\dosset.ini");
    EXPECT_EQ(read, settings);
    // A record is name, RUN and SETUP joined by ^. The key made from it equals the one made from
    // name and RUN, so SETUP plays no part.
    EXPECT_EQ(read.Of(EntryKeyOfRecord("Doom^C:\\DOOM\\DOOM.EXE^NONE")),
              (DosSettings{kSmall, kFast}));
}

// Reading skips single bad lines and keeps the rest of the group: a line before the first group,
// an unknown key and an autoexec line are dropped. The last group has a name but no RUN line and
// is dropped whole, which leaves two entries.
TEST(EntrySettingsFile, ReadingLeavesOutWhatDosBoxCannotTake) {
    TempRoot root;
    TempRoot::writeFile(root.driveC() / "WINDOWS" / "dosset.ini",
                        "stray line\n[program]\nDoom\nC:\\DOOM.EXE\nmemsize=4\nnosuch=1\n"
                        "autoexec.mount=c /\n[program]\nDoom+\nC:\\DOOM.EXE\ncycles=max\n"
                        "[program]\ncut short\n");
    EntrySettings read;
    read.Load("C:\\WINDOWS\\dosset.ini");
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.Of(EntryKeyOf(EntryKind::Dos, "Doom", "C:\\DOOM.EXE")), DosSettings{kSmall});
    // A Windows entry of the same name is another entry.
    EXPECT_EQ(read.Of(EntryKeyOf(EntryKind::Win, "Doom", "C:\\DOOM.EXE")), DosSettings{kFast});
}

TEST(EntrySettingsFile, ADiscSetIsWrittenAsImageLinesAndFollowsTheEntry) {
    TempRoot root;
    const std::string doom = EntryKeyOf(EntryKind::Dos, "Doom", "C:\\DOOM\\DOOM.EXE");
    const std::string renamed = EntryKeyOf(EntryKind::Dos, "Doom II", "C:\\DOOM\\DOOM.EXE");
    EntrySettings settings;
    settings.Set(doom, {kSmall});
    // The 1 is the index of the disc in the drive, counted from 0, so TWO.CUE gets the "image*"
    // line and ONE.ISO a plain one.
    settings.SetDiscs(
        doom, win::OwnDiscDrive{'E', {{"/discs/ONE.ISO", "/discs/TWO.CUE"}, 1, win::DiscKind::Cd}});
    // Follow copies the settings and discs to the new key and leaves the old key as it was, so the
    // saved file holds both groups. The old one goes later, in KeepOnlyThoseOf.
    settings.Follow(doom, renamed);
    settings.Save("C:\\WINDOWS\\dosset.ini");
    // Starts right after the name, so the same text serves for both entries.
    const std::string group = "\r\nC:\\DOOM\\DOOM.EXE\r\ndosbox.memsize=4\r\n"
                              "E:image=/discs/ONE.ISO\r\nE:image*=/discs/TWO.CUE\r\n\r\n";
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "WINDOWS" / "dosset.ini"),
              "[program]\r\nDoom" + group + "[program]\r\nDoom II" + group);
    EntrySettings read;
    read.Load("C:\\WINDOWS\\dosset.ini");
    EXPECT_EQ(read, settings);
    ASSERT_TRUE(read.DiscsOf(renamed));
    EXPECT_EQ(read.DiscsOf(renamed)->discs.inDrive, 1u);

    // Only Doom II stays in the catalogue: Doom's settings and discs go.
    Catalogue catalogue;
    // An entry takes four lines in the catalogue: name, RUN, SETUP and one more. loadlists has to
    // follow, as it builds the entries from these lines.
    catalogue.rawdata = LineList({"Doom II", "C:\\DOOM\\DOOM.EXE", "NONE", " "});
    catalogue.loadlists();
    // Returns true here, where Doom's group was dropped.
    EXPECT_TRUE(read.KeepOnlyThoseOf(catalogue));
    EXPECT_FALSE(read.DiscsOf(doom));
    EXPECT_TRUE(read.Of(doom).empty());
    EXPECT_TRUE(read.DiscsOf(renamed));
}

// The first image line settles the letter and the kind, here D and a CD. The line for E, the
// floppy image, the relative path and the text file are left out, and FOUR.CUE after them is still
// taken. The test creates none of these images, so reading the lines does not depend on their
// being there.
TEST(EntrySettingsFile, ImageLinesOfAnotherLetterOrKindAreLeftOut) {
    TempRoot root;
    TempRoot::writeFile(root.driveC() / "WINDOWS" / "dosset.ini",
                        "[program]\nDoom\nC:\\DOOM.EXE\nD:image=/a/ONE.ISO\nE:image=/a/TWO.ISO\n"
                        "D:image=/a/FLOPPY.IMG\nD:image=relative/THREE.ISO\nD:image=/a/NOTES.TXT\n"
                        "D:image=/a/FOUR.CUE\n");
    EntrySettings read;
    read.Load("C:\\WINDOWS\\dosset.ini");
    const win::OwnDiscDrive* discs =
        read.DiscsOf(EntryKeyOf(EntryKind::Dos, "Doom", "C:\\DOOM.EXE"));
    ASSERT_TRUE(discs);
    EXPECT_EQ(discs->letter, 'D');
    EXPECT_EQ(discs->discs.images,
              (std::vector<std::filesystem::path>{"/a/ONE.ISO", "/a/FOUR.CUE"}));
}

TEST(EntrySettingsFile, AMissingFileHoldsNoSettings) {
    TempRoot root;
    EntrySettings read;
    // Puts an entry in first, to show that Load clears what was held even when there is no file.
    read.Set("x\ny", {kSmall});
    read.Load("C:\\WINDOWS\\dosset.ini");
    EXPECT_EQ(read.size(), 0u);
}

// Change replaces a value in its place, so memsize stays ahead of cycles when it goes from 4 to 8.
// Once both values are emptied the entry itself is gone and the size is 0, not an entry without
// settings.
TEST(EntrySettingsChange, AnEmptyValueRemovesASettingAndTheLastOneTheEntry) {
    EntrySettings settings;
    const std::string key = EntryKeyOf(EntryKind::Dos, "Doom", "C:\\DOOM.EXE");
    settings.Change(key, kSmall);
    settings.Change(key, kFast);
    settings.Change(key, {"dosbox", "memsize", "8"});
    EXPECT_EQ(settings.Of(key), (DosSettings{{"dosbox", "memsize", "8"}, kFast}));
    settings.Change(key, {"dosbox", "memsize", ""});
    settings.Change(key, {"cpu", "cycles", ""});
    EXPECT_EQ(settings.size(), 0u);
}

// Two DOS entries named Doom (one in each of two folders) and Zork.
const char kCatalogue[] = "Doom\r\nC:\\DOOM\\DOOM.EXE\r\nNONE\r\n \r\n"
                          "Doom\r\nC:\\DOOM2\\DOOM.EXE\r\nNONE\r\n \r\n"
                          "Zork\r\nC:\\ZORK\\ZORK.COM\r\nNONE\r\n \r\n";
// The groups are not in the order a save writes, which puts C:\DOOM2 first. A file that still
// equals this text byte for byte was therefore not written again.
const char kSettingsFile[] = "[program]\r\nDoom\r\nC:\\DOOM\\DOOM.EXE\r\ndosbox.memsize=4\r\n\r\n"
                             "[program]\r\nDoom\r\nC:\\DOOM2\\DOOM.EXE\r\ndosbox.machine=cga\r\n"
                             "\r\n";

// One change of a session, and then the exit with its answer.
struct SessionCase {
    const char* name;
    enum class Change { RenameFirstDoom, ChangeRunOfFirstDoom, DeleteFirstDoom } change;
    // The answer to the question about saving the catalogue at exit.
    bool saved;
    // The settings file after the exit.
    const char* file;
};

void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs a launcher session on files in the temporary root. A test calls Start, or writes its own
// files and calls Startup itself, and then acts through session().
class FollowEntry : public RootTest, public ::testing::WithParamInterface<SessionCase> {
  protected:
    fs::path SettingsFile() const { return root.driveC() / "WINDOWS" / "dosset.ini"; }
    // The files have to be in place before Startup, which reads them.
    void Start() {
        TempRoot::writeFile(root.driveC() / "WINDOWS" / "games.ini", kCatalogue);
        TempRoot::writeFile(root.driveC() / "WINDOWS" / "tess.ini", ":runc\r\nfalse\r\n");
        TempRoot::writeFile(SettingsFile(), kSettingsFile);
        session().Startup(view);
    }
    // Makes the file's first Doom (C:\DOOM) the current entry. The list
    // holds it second: entries of equal names stand in their records'
    // order, and "C:\DOOM2" comes before "C:\DOOM\".
    void SelectFirstDoom() {
        session().current.ListClick(session().catalogue, EntryKind::Dos, 1);
        ASSERT_EQ(session().current.Shown().run, "C:\\DOOM\\DOOM.EXE");
    }

    // Returns the session of the current run. A reference kept across Restart would point to a
    // destroyed object.
    LauncherSession& session() { return *session_; }
    // A new run of the launcher.
    void Restart() { session_ = std::make_unique<LauncherSession>(); }

    std::unique_ptr<LauncherSession> session_ = std::make_unique<LauncherSession>();
    RecordingView view;
};

// The edit or the delete happens in memory first; the answer at exit decides whether the settings
// file takes it over. The expected file is compared whole, so a group left behind under the old
// key would show as well.
TEST_P(FollowEntry, TheFileFollowsTheCatalogueAsSaved) {
    const SessionCase& c = GetParam();
    Start();
    SelectFirstDoom();
    using Change = SessionCase::Change;
    // The three changes touch the same entry. The rename and the new RUN line both change its key,
    // each through a different half of it.
    switch (c.change) {
    case Change::RenameFirstDoom:
        FinishEdit(session(), {.saved = EditorFields{.name = "Doom Classic",
                                                     .run = "C:\\DOOM\\DOOM.EXE",
                                                     .setup = "NONE"},
                               .savePressed = true});
        break;
    case Change::ChangeRunOfFirstDoom:
        FinishEdit(session(), {.saved = EditorFields{.name = "Doom",
                                                     .run = "C:\\DOOM\\DOOM.EXE -nomusic",
                                                     .setup = "NONE"},
                               .savePressed = true});
        break;
    case Change::DeleteFirstDoom:
        DeleteCurrent(session());
        break;
    }
    // The run sees an edited entry's settings under its new key at once.
    if (c.change != Change::DeleteFirstDoom) {
        // The key after the edit, made from the new name or the new RUN line. A deleted entry has
        // none, hence the condition above.
        const std::string moved =
            c.change == Change::RenameFirstDoom
                ? EntryKeyOf(EntryKind::Dos, "Doom Classic", "C:\\DOOM\\DOOM.EXE")
                : EntryKeyOf(EntryKind::Dos, "Doom", "C:\\DOOM\\DOOM.EXE -nomusic");
        EXPECT_EQ(session().entrySettings().Of(moved), DosSettings{kSmall});
    }
    // Queued before the exit, because saveonexit asks the view.
    view.answers = {c.saved};
    session().saveonexit(view);
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), c.file);
}

// After a save the old group is gone and the groups stand in key order, so "Doom Classic" follows
// "Doom". Without a save the text is the starting file, unsorted as it was. Zork has no settings
// and so no group.
INSTANTIATE_TEST_SUITE_P(
    Sessions, FollowEntry,
    ::testing::Values(
        SessionCase{"RenameAndSave", SessionCase::Change::RenameFirstDoom, true,
                    "[program]\r\nDoom\r\nC:\\DOOM2\\DOOM.EXE\r\ndosbox.machine=cga\r\n\r\n"
                    "[program]\r\nDoom Classic\r\nC:\\DOOM\\DOOM.EXE\r\ndosbox.memsize=4\r\n"
                    "\r\n"},
        SessionCase{"RenameWithoutSave", SessionCase::Change::RenameFirstDoom, false,
                    kSettingsFile},
        SessionCase{"ChangeRunAndSave", SessionCase::Change::ChangeRunOfFirstDoom, true,
                    "[program]\r\nDoom\r\nC:\\DOOM2\\DOOM.EXE\r\ndosbox.machine=cga\r\n\r\n"
                    "[program]\r\nDoom\r\nC:\\DOOM\\DOOM.EXE -nomusic\r\ndosbox.memsize=4\r\n"
                    "\r\n"},
        SessionCase{"DeleteAndSave", SessionCase::Change::DeleteFirstDoom, true,
                    "[program]\r\nDoom\r\nC:\\DOOM2\\DOOM.EXE\r\ndosbox.machine=cga\r\n\r\n"},
        SessionCase{"DeleteWithoutSave", SessionCase::Change::DeleteFirstDoom, false,
                    kSettingsFile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowEntry, SettingsSavedInTheWindowAreWrittenAtOnceForAnEntryAsSaved) {
    Start();
    const std::string zork = EntryKeyOf(EntryKind::Dos, "Zork", "C:\\ZORK\\ZORK.COM");
    // The saved catalogue already holds Zork, so this call writes the file without waiting for the
    // exit. The write also sorts the groups, which moves C:\DOOM2 to the front.
    session().SaveEntrySettings(zork, {kFast});
    // Written in the order of the entries' names and RUN files, byte by byte.
    EXPECT_EQ(TempRoot::readFile(SettingsFile()),
              "[program]\r\nDoom\r\nC:\\DOOM2\\DOOM.EXE\r\ndosbox.machine=cga\r\n\r\n"
              "[program]\r\nDoom\r\nC:\\DOOM\\DOOM.EXE\r\ndosbox.memsize=4\r\n\r\n"
              "[program]\r\nZork\r\nC:\\ZORK\\ZORK.COM\r\ncpu.cycles=max\r\n\r\n");
    // No answer is queued: the catalogue itself has not changed, and the settings have to survive
    // the exit without a question.
    view.answers = {};
    session().saveonexit(view);
    EXPECT_NE(TempRoot::readFile(SettingsFile()).find("cpu.cycles=max"), std::string::npos);
}

// Between the edit and the exit the file on disk still belongs to the old name. New settings for
// the renamed entry are kept in memory and reach the file only if the catalogue does.
TEST_F(FollowEntry, SettingsOfAnEntryRenamedButNotSavedGoOnlyWithTheCatalogue) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "not saved");
        // A fresh session for the second round; Start then writes the starting files again over
        // what the first round left.
        Restart();
        Start();
        SelectFirstDoom();
        FinishEdit(session(), {.saved = EditorFields{.name = "Doom Classic",
                                                     .run = "C:\\DOOM\\DOOM.EXE",
                                                     .setup = "NONE"},
                               .savePressed = true});
        const std::string renamed =
            EntryKeyOf(EntryKind::Dos, "Doom Classic", "C:\\DOOM\\DOOM.EXE");
        session().SaveEntrySettings(renamed, {kFast});
        // The catalogue still holds the entry under its old name.
        EXPECT_EQ(TempRoot::readFile(SettingsFile()), kSettingsFile);
        // The window's settings replace those that followed the entry, so memsize=4 is no longer
        // among them.
        EXPECT_EQ(session().entrySettings().Of(renamed), DosSettings{kFast});
        view.answers = {saved};
        session().saveonexit(view);
        const std::string file = TempRoot::readFile(SettingsFile());
        // Compares two truth values: the new group must be there when the catalogue was saved and
        // must be missing when it was not.
        EXPECT_EQ(file.find("Doom Classic\r\nC:\\DOOM\\DOOM.EXE\r\ncpu.cycles=max") !=
                      std::string::npos,
                  saved)
            << file;
        // The line break right after "Doom" keeps this from matching "Doom Classic", so it finds
        // the old group alone.
        EXPECT_EQ(file.find("Doom\r\nC:\\DOOM\\DOOM.EXE\r\n") != std::string::npos, !saved) << file;
    }
}

// The two entries differ in SETUP only, which is not part of the key, so they share one group.
// Deleting the first must not take away the settings the second still uses.
TEST_F(FollowEntry, EntriesAlikeInNameAndRunShareSettingsUntilTheLastGoes) {
    TempRoot::writeFile(
        root.driveC() / "WINDOWS" / "games.ini",
        "Doom\r\nC:\\DOOM.EXE\r\nNONE\r\n \r\nDoom\r\nC:\\DOOM.EXE\r\nSETUP\r\n \r\n");
    TempRoot::writeFile(root.driveC() / "WINDOWS" / "tess.ini", ":runc\r\nfalse\r\n");
    TempRoot::writeFile(SettingsFile(), "[program]\r\nDoom\r\nC:\\DOOM.EXE\r\nmemsize=4\r\n\r\n");
    session().Startup(view);
    // Entries left after the delete: with 1 left the group stays, with 0 it goes.
    for (const std::size_t left : {1u, 0u}) {
        // The same index works in both rounds, as the remaining entry moves up to the first place.
        session().current.ListClick(session().catalogue, EntryKind::Dos, 0);
        DeleteCurrent(session());
        view.answers = {true};
        session().saveonexit(view);
        EXPECT_EQ(TempRoot::readFile(SettingsFile()).find("memsize=4") != std::string::npos,
                  left == 1)
            << left;
    }
}

// When the settings could not be read, writing them would replace the user's file with an
// incomplete one. The session therefore reports the file at startup and leaves it alone, both on a
// direct save and on a catalogue save at exit.
TEST_F(FollowEntry, ASettingsFileThatCannotBeReadIsNeverReplaced) {
    Start();
    // Start was needed for its files; the session that is tested begins at the Startup below,
    // after the settings file has been exchanged for a folder.
    Restart();
    // A folder in its place cannot be read as a file.
    fs::remove(SettingsFile());
    fs::create_directories(SettingsFile());
    // A file inside shows at the end whether the folder was emptied or made anew.
    TempRoot::writeFile(SettingsFile() / "kept", "x");
    session().Startup(view);
    ASSERT_FALSE(view.messages.empty());
    EXPECT_NE(view.messages.back().find("dosset.ini"), std::string::npos) << view.messages.back();
    // The key is written by hand here: the name, a line feed and the RUN line. The caller learns
    // of the refusal by an exception and not by a lost change.
    EXPECT_THROW(session().SaveEntrySettings("Zork\nC:\\ZORK\\ZORK.COM", {kFast}), win::Failure);
    // Deleting an entry and saving the catalogue is the other way to a settings write, and it must
    // leave the folder as it is too.
    session().current.ListClick(session().catalogue, EntryKind::Dos, 0);
    DeleteCurrent(session());
    view.answers = {true};
    session().saveonexit(view);
    EXPECT_TRUE(fs::is_directory(SettingsFile()));
    EXPECT_EQ(TempRoot::readFile(SettingsFile() / "kept"), "x");
}

} // namespace
