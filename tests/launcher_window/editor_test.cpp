// Add, Edit and Delete through the entry editor, the missing-field window
// and the yes/no window, as a user walks them.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// Reads the names through the model, in the order the list shows them, so comparisons with a
// QStringList check sorting as well as content.
QStringList Names(NameList* list) {
    QStringList names;
    for (int i = 0; i < list->Count(); ++i)
        names << list->model()->index(i, 0).data().toString();
    return names;
}

// Sends key events rather than setting the text, so the box handles the characters as it does a
// user's typing. It empties the box first, since keys would add to what is there.
void Type(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
}

// Starts each test with the fixture's default entries: Chess, Chess II and doom as DOS programs
// and Write as a Windows one. The file spells "doom" in lower case, and a rebuild of the lists
// turns it into "Doom", so the spelling a test expects tells whether a rebuild took place.
class Editor : public LauncherFixture {
  protected:
    void SetUp() override {
        WriteFiles();
        Start();
        main.dropbox();
    }
    // Runs `inEditor` once the editor shows, then presses the command.
    void WithEditor(QPushButton* command, std::function<void(Tadddata&)> inEditor) {
        // Stays false when no window opens or when another window opens, as the ASSERT below then
        // leaves the lambda before it is set.
        bool shown = false;
        WhenModalShows([&](QWidget* window) {
            ASSERT_EQ(window, &windows.adddata);
            shown = true;
            // As a user would, wait until the editor is up and has its focus.
            const QDeadlineTimer deadline(2000);
            // Polls every 5 ms for at most 2 seconds and then goes on regardless, so a desktop
            // that never activates the window slows the test down instead of hanging it.
            while (QApplication::activeWindow() != window && !deadline.hasExpired())
                QTest::qWait(5);
            // The callback has to end with the editor closed, by Save or Cancel: the click below
            // returns only then, and the editor is checked to be hidden afterwards.
            inEditor(windows.adddata);
        });
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(windows.adddata.isVisible());
    }
    // Fills the editor and saves.
    static void Fill(Tadddata& editor, const QString& name, const QString& run,
                     const QString& setup, bool windowsProgram) {
        // The Save click is left to the caller, so that a test can first look at the boxes or
        // prepare for a message.
        Type(editor.aname, name);
        Type(editor.arun, run);
        Type(editor.asetup, setup);
        editor.winprog->setChecked(windowsProgram);
    }
    // The index counts in the sorted list: 0 is Chess, 1 is Chess II and 2 is doom.
    void SelectDos(int index) {
        ClickTab(0);
        ClickItem(main.doslist, index);
    }
    // Returns a copy, so a value taken before an action still holds the old lines after it.
    std::vector<std::string> Raw() const { return main.session.catalogue.rawdata.lines(); }
};

// Which page and entry is current when Add is pressed, and the state the Windows box must then
// open in.
struct AddOpening {
    const char* name;
    int page; // -1: no page visited, `last` still empty
    bool checked;
};

class AddOpens : public Editor, public ::testing::WithParamInterface<AddOpening> {};

TEST_P(AddOpens, WithTheKindOfTheCurrentEntryAndEmptyBoxes) {
    if (GetParam().page >= 0) {
        ClickTab(GetParam().page);
        ClickItem(GetParam().page == 0 ? main.doslist : main.winlist, 0);
    }
    // The same editor window serves every opening. Leftover text and the opposite tick are planted
    // so that the checks pass only if Add itself resets the boxes, not because they happened to be
    // right.
    windows.adddata.aname->setText("left over");
    windows.adddata.winprog->setChecked(!GetParam().checked);
    WithEditor(main.Add, [&](Tadddata& editor) {
        EXPECT_EQ(editor.winprog->isChecked(), GetParam().checked);
        EXPECT_EQ(editor.aname->text(), "");
        EXPECT_EQ(editor.arun->text(), "");
        EXPECT_EQ(editor.asetup->text(), "");
        EXPECT_EQ(editor.focusWidget(), editor.aname);
        QTest::mouseClick(editor.cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(main.session.changed);
}

INSTANTIATE_TEST_SUITE_P(Launcher, AddOpens,
                         ::testing::Values(AddOpening{"BeforeAnyPage", -1, false},
                                           AddOpening{"FromADosEntry", 0, false},
                                           AddOpening{"FromAWindowsEntry", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both cases type the name "Paint+" and differ only in the box. Cleared, the typed marker is
// dropped and "Paint" is stored; checked, the record holds a single marker, "Paint+" and not
// "Paint++", while the list shows "Paint".
struct PaintCase {
    const char* name;
    bool windowsProgram;
    QStringList dos;
    QStringList win;
    const char* record;
};

class SavingPaintPlus : public Editor, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(SavingPaintPlus, StoresTheKindTheBoxGives) {
    const PaintCase& c = GetParam();
    // Makes Chess the current entry, so the check of the details has old values to tell apart from
    // emptied ones.
    SelectDos(0);
    WithEditor(main.Add, [&](Tadddata& editor) {
        Fill(editor, "Paint+", "C:\\WINDOWS\\PBRUSH.EXE", "NONE", c.windowsProgram);
        QTest::mouseClick(editor.save, Qt::LeftButton);
    });
    EXPECT_EQ(Names(main.doslist), c.dos);
    EXPECT_EQ(Names(main.winlist), c.win);
    EXPECT_TRUE(main.session.changed);
    const auto& records =
        c.windowsProgram ? main.session.catalogue.windata() : main.session.catalogue.dosdata();
    // Looked up by content, because the record's position depends on how its name sorts among the
    // others.
    EXPECT_NE(std::find(records.begin(), records.end(), c.record), records.end());
    // Save empties the search, RUN and SETUP boxes; the name and status stay.
    EXPECT_EQ(Details(), "|Chess|Chess|||dos");
    // Refilling the lists leaves no item selected, not even the entry just saved.
    EXPECT_EQ(main.doslist->ItemIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Launcher, SavingPaintPlus,
                         ::testing::Values(PaintCase{"Cleared",
                                                     false,
                                                     {"Chess", "Chess II", "Doom", "Paint"},
                                                     {"Write"},
                                                     "Paint^C:\\WINDOWS\\PBRUSH.EXE^NONE"},
                                           PaintCase{"Checked",
                                                     true,
                                                     {"Chess", "Chess II", "Doom"},
                                                     {"Paint", "Write"},
                                                     "Paint+^C:\\WINDOWS\\PBRUSH.EXE^NONE"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The editor shows the record "Write+^...^none" split up: the name without its marker, and the
// marker as the ticked box. Cancelling must leave that record byte for byte as it was, marker
// included, and must not count as a change.
TEST_F(Editor, EditThenCancelLeavesTheEntryAsItWas) {
    ClickTab(1);
    ClickItem(main.winlist, 0);
    const auto before = Raw();
    WithEditor(main.edit, [&](Tadddata& editor) {
        EXPECT_EQ(editor.aname->text(), "Write");
        EXPECT_EQ(editor.arun->text(), "C:\\WINDOWS\\WRITE.EXE");
        EXPECT_EQ(editor.asetup->text(), "none");
        EXPECT_TRUE(editor.winprog->isChecked());
        Type(editor.aname, "Changed");
        QTest::mouseClick(editor.cancel, Qt::LeftButton);
    });
    EXPECT_EQ(Names(main.winlist), QStringList({"Write"}));
    EXPECT_EQ(main.session.catalogue.windata()[0], "Write+^C:\\WINDOWS\\WRITE.EXE^none");
    EXPECT_FALSE(main.session.changed);
    // The lists are rebuilt all the same: the first letters are capitals now.
    EXPECT_EQ(Names(main.doslist), QStringList({"Chess", "Chess II", "Doom"}));
}

// Ticking the box moves the entry from one list to the other: the old DOS record has to go as well
// as the new one come.
TEST_F(Editor, AnAcceptedEditReplacesTheEntryWithTheKindTheBoxGives) {
    SelectDos(2);
    WithEditor(main.edit, [&](Tadddata& editor) {
        EXPECT_EQ(editor.aname->text(), "doom");
        EXPECT_FALSE(editor.winprog->isChecked());
        Type(editor.aname, "Doom 95");
        editor.winprog->setChecked(true);
        QTest::mouseClick(editor.save, Qt::LeftButton);
    });
    EXPECT_EQ(Names(main.doslist), QStringList({"Chess", "Chess II"}));
    EXPECT_EQ(Names(main.winlist), QStringList({"Doom 95", "Write"}));
    // "Doom 95" sorts before "Write" and so is record 0. The boxes that were not typed in carry
    // the old RUN and SETUP values over.
    EXPECT_EQ(main.session.catalogue.windata()[0],
              "Doom 95+^C:\\DOOM\\DOOM.EXE^C:\\DOOM\\SETUP.EXE");
    EXPECT_TRUE(main.session.changed);
}

// A line edit holds 32,767 characters unless told otherwise: a longer name
// or path from the file goes through the editor whole.
class LongFields : public Editor {
  protected:
    void SetUp() override {
        // Writes one entry in the file's four-line form: name, RUN, SETUP and a line with a single
        // blank. The members below are initialised before SetUp runs, so they can be used here.
        WriteFiles((name + "\r\n" + run + "\r\nNONE\r\n \r\n").c_str());
        Start();
        main.dropbox();
    }
    // 5 + 40000 = 40005 characters, and the path below has 3 + 50000 + 9 = 50012, both past the
    // 32,767 a line edit takes by default.
    const std::string name = "Doom " + std::string(40000, 'x');
    const std::string run = "C:\\" + std::string(50000, 'd') + "\\DOOM.EXE";
};

TEST_F(LongFields, SurviveEditAndSave) {
    SelectDos(0);
    WithEditor(main.edit, [&](Tadddata& editor) {
        // A box that cut the text would show 32767 here; the comparison after Save covers the RUN
        // path as well.
        EXPECT_EQ(editor.aname->text().size(), qsizetype(name.size()));
        QTest::mouseClick(editor.save, Qt::LeftButton);
    });
    EXPECT_EQ(main.session.catalogue.dosdata()[0], name + "^" + run + "^NONE");
}

// Add leaves the box ticked in the shared editor window. Opening a DOS entry next must set it from
// that entry instead of keeping the last state.
TEST_F(Editor, EditingADosEntryAfterAddingAWindowsOneOpensCleared) {
    WithEditor(main.Add, [&](Tadddata& editor) {
        Fill(editor, "Solitaire", "C:\\WINDOWS\\SOL.EXE", "NONE", true);
        QTest::mouseClick(editor.save, Qt::LeftButton);
    });
    SelectDos(1);
    WithEditor(main.edit, [&](Tadddata& editor) {
        EXPECT_FALSE(editor.winprog->isChecked());
        EXPECT_EQ(editor.aname->text(), "Chess II");
        QTest::mouseClick(editor.cancel, Qt::LeftButton);
    });
    EXPECT_EQ(Names(main.winlist), QStringList({"Solitaire", "Write"}));
}

TEST_F(Editor, ALowerCaseNameIsListedWithACapital) {
    WithEditor(main.Add, [&](Tadddata& editor) {
        Fill(editor, "zork", "C:\\ZORK\\ZORK.EXE", "NONE", false);
        QTest::mouseClick(editor.save, Qt::LeftButton);
        // The capital is given when the lists are rebuilt, not in the editor: its box still holds
        // the name as typed after Save has returned.
        EXPECT_EQ(editor.aname->text(), "zork");
    });
    EXPECT_EQ(Names(main.doslist).last(), "Zork");
}

TEST_F(Editor, SaveWithOnlyRunEmptyNamesItAndPutsTheFocusThere) {
    SelectDos(0);
    WithEditor(main.Add, [&](Tadddata& editor) {
        Fill(editor, "Zork", "", "NONE", false);
        QWidget* shown = nullptr;
        // Prepared while the editor is open, for the second modal window that Save puts on top of
        // it; the Save click returns only after Button1 has closed that window.
        WhenModalShows([&](QWidget* window) {
            shown = window;
            EXPECT_FALSE(windows.oops.oname->isChecked());
            EXPECT_TRUE(windows.oops.orun->isChecked());
            EXPECT_FALSE(windows.oops.osetup->isChecked());
            QTest::mouseClick(windows.oops.Button1, Qt::LeftButton);
        });
        QTest::mouseClick(editor.save, Qt::LeftButton);
        EXPECT_EQ(shown, &windows.oops);
        // A refused Save keeps the editor open with what was typed, so the user fills in the one
        // missing field and saves again.
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.focusWidget(), editor.arun);
        EXPECT_EQ(editor.aname->text(), "Zork");
        EXPECT_EQ(editor.asetup->text(), "NONE");
        QTest::mouseClick(editor.cancel, Qt::LeftButton);
    });
    // Nothing was added, yet "Doom" has its capital: Add rebuilds the lists after a Cancel too,
    // and the search, RUN and SETUP boxes are emptied with it.
    EXPECT_EQ(Names(main.doslist), QStringList({"Chess", "Chess II", "Doom"}));
    EXPECT_FALSE(main.session.changed);
    EXPECT_EQ(main.progselect->text(), "");
    EXPECT_EQ(main.runselect->text(), "");
    EXPECT_EQ(main.setupselect->text(), "");
}

// The marker is not part of the name: "+" without it is empty, so the name is reported missing
// although the box held a character.
TEST_F(Editor, ANameThatIsOnlyTheMarkerIsMissing) {
    WithEditor(main.Add, [&](Tadddata& editor) {
        Fill(editor, "+", "C:\\X.EXE", "NONE", true);
        WhenModalShows([&](QWidget*) {
            EXPECT_TRUE(windows.oops.oname->isChecked());
            EXPECT_FALSE(windows.oops.orun->isChecked());
            QTest::mouseClick(windows.oops.Button1, Qt::LeftButton);
        });
        QTest::mouseClick(editor.save, Qt::LeftButton);
        EXPECT_EQ(editor.focusWidget(), editor.aname);
        QTest::mouseClick(editor.cancel, Qt::LeftButton);
    });
    EXPECT_EQ(Names(main.winlist), QStringList({"Write"}));
}

// One typed entry with a "^" in a single field, and the message that has to name that field.
struct CaretCase {
    const char* name;
    QString typedName, run, setup;
    QString message;
};

// Clicks Save and returns the text of the message box it shows.
QString SaveRefusal(Tadddata& editor) {
    // Stays empty if Save shows no message, so the caller's comparison with the expected text
    // fails.
    QString message;
    WhenModalShows([&](QWidget* box) {
        message = MessageBoxText(box);
        AcceptMessageBox(box);
    });
    QTest::mouseClick(editor.save, Qt::LeftButton);
    return message;
}

class CaretRefused : public Editor, public ::testing::WithParamInterface<CaretCase> {};

// "^" separates the fields of a record line. Were "Doom^2" let through, its line
// "Doom^2^D.EXE^NONE" would split into the name Doom, RUN "2" and SETUP "D.EXE", so every later
// field would slip by one place.
TEST_P(CaretRefused, NamesTheBoxAndKeepsTheEditorOpen) {
    const CaretCase& c = GetParam();
    const auto before = Raw();
    WithEditor(main.Add, [&](Tadddata& editor) {
        Fill(editor, c.typedName, c.run, c.setup, false);
        EXPECT_EQ(SaveRefusal(editor), c.message);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.aname->text(), c.typedName);
        EXPECT_EQ(editor.arun->text(), c.run);
        EXPECT_EQ(editor.asetup->text(), c.setup);
        QTest::mouseClick(editor.cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(main.session.changed);
    main.session.catalogue.rebuildraw();
    // Counts lines and does not compare them, because the rebuild turns "doom" into "Doom" and the
    // texts differ even when no entry was added.
    EXPECT_EQ(main.session.catalogue.rawdata.count(), before.size());
}

INSTANTIATE_TEST_SUITE_P(Launcher, CaretRefused,
                         ::testing::Values(CaretCase{"InTheName", "Doom^2", "D.EXE", "NONE",
                                                     "\"^\" cannot be used in the Program Name."},
                                           CaretCase{"InTheRunFile", "Doom", "D.EXE ^x", "NONE",
                                                     "\"^\" cannot be used in the RUN file name."},
                                           CaretCase{
                                               "InTheSetupFile", "Doom", "D.EXE", "^",
                                               "\"^\" cannot be used in the SETUP file name."}),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts pasted into the boxes (a terminal's path with its line break, a
// character from another script) as a user pastes them: Ctrl+V.
void Paste(QLineEdit* box, const QString& text) {
    // Emptied first so that the pasted text is the whole content. The box needs the focus for the
    // key, and the clipboard is the application's shared one, so each call replaces what the last
    // one put there.
    box->clear();
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Text that typing would hardly produce, together with the refusal expected for it. The Windows
// box is part of the case because a name's ending is judged by the kind of program.
struct PastedCase {
    const char* name;
    QString typedName, run, setup;
    bool windowsProgram;
    QString message;
};

class PastedTextRefused : public Editor, public ::testing::WithParamInterface<PastedCase> {};

TEST_P(PastedTextRefused, IsNamedAndNeverReachesTheCatalogue) {
    const PastedCase& c = GetParam();
    const std::size_t before = Raw().size();
    WithEditor(main.Add, [&](Tadddata& editor) {
        Paste(editor.aname, c.typedName);
        Paste(editor.arun, c.run);
        Paste(editor.asetup, c.setup);
        editor.winprog->setChecked(c.windowsProgram);
        // Makes sure the box took the text unchanged, line break included. If it had altered the
        // text on the way in, the refusal below would not be put to the test.
        ASSERT_EQ(editor.aname->text(), c.typedName);
        ASSERT_EQ(editor.arun->text(), c.run);
        EXPECT_EQ(SaveRefusal(editor), c.message);
        EXPECT_TRUE(editor.isVisible());
        QTest::mouseClick(editor.cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(main.session.changed);
    // Add rebuilds the lists, saved or not: the same entries, none added.
    EXPECT_EQ(Raw().size(), before);
}

// In the last case the DOS name "C++" loses one marker as "Paint+" does, and "C+" would still read
// as a Windows name, so it is refused. The emoji takes two QString units, and the message has to
// show the whole character, not half of the pair.
INSTANTIATE_TEST_SUITE_P(
    Launcher, PastedTextRefused,
    ::testing::Values(
        PastedCase{"LineBreakInTheName", "Line1\nLine2", "D.EXE", "NONE", false,
                   "A line break cannot be used in the Program Name."},
        PastedCase{"PathWithItsLineBreak", "Doom", "C:\\DOOM\\DOOM.EXE\n", "NONE", true,
                   "A line break cannot be used in the RUN file name."},
        PastedCase{"CarriageReturnInTheSetupFile", "Doom", "D.EXE", "NONE\r", false,
                   "A line break cannot be used in the SETUP file name."},
        PastedCase{"GreekLetterInTheName", QString::fromUtf8("\u03A9 Quest"), "Q.EXE", "NONE",
                   false,
                   QString::fromUtf8("The Program Name holds \"\u03A9\", which the catalogue's "
                                     "code page, Windows-1252, cannot hold.")},
        PastedCase{"EmojiInTheRunFile", "Smile", QString::fromUtf8("C:\\\U0001F600.EXE"), "NONE",
                   false,
                   QString::fromUtf8("The RUN file name holds \"\U0001F600\", which the "
                                     "catalogue's code page, Windows-1252, cannot hold.")},
        PastedCase{"DosNameEndingInTwoMarkers", "C++", "CPP.EXE", "NONE", false,
                   "The Program Name of a DOS program cannot end in \"++\": a name that ends in "
                   "\"+\" is a Windows program's."}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows-1252 characters beyond ASCII are saved as the bytes they are.
TEST_F(Editor, WindowsCharactersAreSavedAsTheirBytes) {
    // In Windows-1252 the accented e is the byte E9 and the euro sign 80, one byte each. Stored as
    // UTF-8 they would take two and three bytes, and the record would not be found below.
    WithEditor(main.Add, [&](Tadddata& editor) {
        Paste(editor.aname, QString::fromUtf8("Caf\u00E9 \u20AC"));
        Paste(editor.arun, "C.EXE");
        Paste(editor.asetup, "NONE");
        editor.winprog->setChecked(false);
        QTest::mouseClick(editor.save, Qt::LeftButton);
    });
    const auto& records = main.session.catalogue.dosdata();
    EXPECT_NE(std::find(records.begin(), records.end(), "Caf\xE9 \x80^C.EXE^NONE"), records.end());
}

// Answering No must not even rebuild the lists: the raw lines are compared whole, "doom" keeps its
// small letter and the details still show Chess.
TEST_F(Editor, DeleteAnsweredNoChangesNothing) {
    SelectDos(0);
    const auto before = Raw();
    // Set up before the click, since the question is modal and holds up the click until it is
    // answered.
    AnswerNextQuestion(false);
    QTest::mouseClick(main.delete_, Qt::LeftButton);
    EXPECT_EQ(askedQuestion, "Are You Sure?");
    EXPECT_EQ(Raw(), before);
    EXPECT_EQ(Names(main.doslist), QStringList({"Chess", "Chess II", "doom"}));
    EXPECT_FALSE(main.session.changed);
    EXPECT_EQ(Details(), "Chess|Chess|Chess|C:\\CHESS\\CHESS.EXE|C:\\CHESS\\SETUP.EXE|dos");
}

// Chess II is the middle entry, so removing a neighbour by mistake would show. The rebuilt list
// has "Doom" with its capital, the tab's count falls from 3 to 2, and only the status is left in
// the details.
TEST_F(Editor, DeleteAnsweredYesTakesTheSelectedEntryAndClearsTheDetails) {
    SelectDos(1);
    AnswerNextQuestion(true);
    QTest::mouseClick(main.delete_, Qt::LeftButton);
    EXPECT_EQ(Names(main.doslist), QStringList({"Chess", "Doom"}));
    EXPECT_EQ(main.PageControl1->tabText(0), "Dos files - 2");
    EXPECT_TRUE(main.session.changed);
    EXPECT_EQ(Details(), "|||||dos");
}

// The item is still selected in the list, so it is the empty search box alone that has to stop the
// buttons and the menu items.
TEST_F(Editor, EditAndDeleteDoNothingWithAnEmptySearchBox) {
    SelectDos(0);
    main.progselect->clear();
    QTest::mouseClick(main.edit, Qt::LeftButton);
    QTest::mouseClick(main.delete_, Qt::LeftButton);
    main.dpedit->trigger();
    main.dpdelete->trigger();
    // Leaves time for a window that was only queued to appear before the check that none is open.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // "doom" in lower case shows that the lists were not rebuilt either.
    EXPECT_EQ(Names(main.doslist), QStringList({"Chess", "Chess II", "doom"}));
}

// The dialog's side list: each place's name and the folder it opens.
QStringList SidePlaces(const QFileDialog& dialog) {
    QStringList places;
    // Finds the side list by its object name inside Qt's own file dialog; a dialog without one
    // gives an empty list rather than a crash, and the comparison then fails.
    const auto* side = dialog.findChild<QListView*>("sidebar");
    for (int row = 0; side && row < side->model()->rowCount(); ++row) {
        const QModelIndex place = side->model()->index(row, 0);
        places << place.data().toString() + " " +
                      place.data(Qt::UserRole + 1).toUrl().toLocalFile();
    }
    return places;
}

QString HostFolder(const std::filesystem::path& folder) {
    return QString::fromStdString(folder.string());
}

TEST_F(Editor, BrowsingPutsThePickedFilesWindowsPathIntoTheBox) {
    QStringList places;
    // One file lies inside the folder that stands for drive C and the other beside it, so the
    // second can be named only through Z:, which stands for the host's root.
    const auto inC = root.driveC() / "games" / "pick.exe";
    const auto outside = root.path() / "outside.exe";
    TempRoot::writeFile(inC, "x");
    TempRoot::writeFile(outside, "x");
    WithEditor(main.Add, [&](Tadddata& editor) {
        // Double-clicks a box and deals with the file dialog that opens. An empty file means
        // cancelling, and openedOn, if given, receives the file the dialog had selected on
        // opening.
        const auto pick = [&](QLineEdit* box, const std::filesystem::path& file,
                              QString* openedOn) {
            WhenModalShows([&, file, openedOn](QWidget* window) {
                auto* dialog = qobject_cast<QFileDialog*>(window);
                ASSERT_EQ(dialog, editor.openit);
                // Read before the name box is changed, since that would replace the selection the
                // dialog opened with.
                if (openedOn)
                    *openedOn = dialog->selectedFiles().value(0);
                places = SidePlaces(*dialog);
                if (file.empty()) {
                    dialog->reject();
                    return;
                }
                // The file name box gets the full name, as typed, and the dialog
                // is accepted.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setText(QString::fromStdString(file.string()));
                // QFileDialog's accept is protected, so it is called by its name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            });
            QTest::mouseDClick(box, Qt::LeftButton);
            // A double click in a line edit normally selects a word; none may stay selected once
            // the dialog has closed.
            EXPECT_FALSE(box->hasSelectedText()) << box->selectedText().toStdString();
        };
        pick(editor.arun, inC, nullptr);
        EXPECT_EQ(editor.arun->text(), "C:\\games\\pick.exe");
        EXPECT_EQ(places,
                  QStringList({"C:\\ " + HostFolder(root.driveC()), "Z:\\ " + HostFolder("/")}));

        QString openedOn;
        // SETUP is still empty, so its dialog opens on the file last picked for RUN.
        pick(editor.asetup, outside, &openedOn);
        EXPECT_EQ(openedOn, QString::fromStdString(inC.string()));
        // The host path gets "Z:" in front and its slashes turned: /tmp/a/outside.exe becomes
        // Z:\tmp\a\outside.exe.
        EXPECT_EQ(editor.asetup->text(),
                  QString::fromStdString("Z:" + outside.string()).replace('/', '\\'));

        // Cancelling the dialog must keep the path picked earlier, not empty the box.
        pick(editor.arun, {}, nullptr);
        EXPECT_EQ(editor.arun->text(), "C:\\games\\pick.exe");
        QTest::mouseClick(editor.cancel, Qt::LeftButton);
    });
}

} // namespace
