// Whatever the user does to a name list first (a press with either button, a
// drag, a click on the blank area, keys, a search, a page change), Edit, Delete
// and Run then act on the entry the drop box shows, and on no other. The
// catalogue file written at exit shows what Edit and Delete did.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/processes/test_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/support/modal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

// Three DOS entries and one Windows entry, each run by a recorder in a folder
// of its own.
struct Entry {
    const char* name; // as stored, the Windows marker included
    const char* folder;
};
// The order fixes the rows the actions below click: Alpha, Beta and Gamma are rows 0, 1 and 2 of
// the DOS list, and Omega is row 0 of the Windows list. An entry added in between shifts those
// rows.
const Entry kEntries[] = {
    {"Alpha", "ALPHA"}, {"Beta", "BETA"}, {"Gamma", "GAMMA"}, {"Omega+", "OMEGA"}};

// A record is four CRLF lines: name, RUN file, SETUP file, and a line holding one blank. SetUp()
// builds the input from these records and CatalogueWithout() the expected output, so an entry the
// command leaves alone must come back byte for byte.
std::string EntryLines(const std::string& name, const std::string& folder) {
    return name + "\r\nC:\\GAMES\\" + folder + "\\record\r\nC:\\GAMES\\" + folder +
           "\\SETUP.EXE\r\n \r\n";
}

// The catalogue file without the entry `gone`; with `renamed` in its place
// (the renamed entry keeps its files and kind, and sorts last).
std::string CatalogueWithout(const std::string& gone, const std::string& renamed = "") {
    std::string file;
    std::string renamedFolder;
    for (const Entry& entry : kEntries) {
        // The entry left out still hands over its folder, because a renamed entry goes on pointing
        // to its old files.
        if (entry.name == gone)
            renamedFolder = entry.folder;
        else
            file += EntryLines(entry.name, entry.folder);
    }
    // The marker is carried over from the old name: `gone` "Omega+" with `renamed` "Zulu" ends the
    // file with "Zulu+" in folder OMEGA. `gone` must not be empty here, as back() needs a
    // character.
    if (!renamed.empty())
        file += EntryLines(renamed + (gone.back() == '+' ? "+" : ""), renamedFolder);
    return file;
}

// visualRect() answers in viewport coordinates, so the point has to be sent to list->viewport()
// and not to the list itself.
QPoint ItemCentre(NameList* list, int index) {
    return list->visualRect(list->model()->index(index, 0)).center();
}

struct Action {
    const char* name;
    // Starts with the DOS page in front, Alpha shown and Omega selected in the Windows list, as
    // SetUp() leaves them.
    std::function<void(Tmain&)> act;
    // A trailing "+" also sets the kind expected in `last`: "win" with it, "dos" without. It must
    // not be empty.
    const char* shown; // the entry then shown, as stored
};

enum class Command { EditSave, DeleteYes, Run };

struct ActedOnCase {
    Action action;
    Command command;
};

void PrintTo(const ActedOnCase& c, std::ostream* out) {
    *out << c.action.name;
}

class ActedOn : public LauncherFixture, public ::testing::WithParamInterface<ActedOnCase> {
  protected:
    // The recorders and the catalogue are on disk before Start(). Both lists then get a selection,
    // so a command that took its entry from the wrong list would hit Omega instead of a DOS entry
    // and be noticed.
    void SetUp() override {
        std::string catalogue;
        for (const Entry& entry : kEntries) {
            catalogue += EntryLines(entry.name, entry.folder);
            WriteProgram(root.driveC() / "GAMES" / entry.folder / "record", kRecorder);
        }
        WriteFiles(catalogue.c_str());
        Start();
        main.dropbox();
        // The Windows list has its own selection; then Alpha is shown.
        ClickTab(1);
        ClickItem(main.winlist, 0);
        ClickTab(0);
        ClickItem(main.doslist, 0);
        // A failed ASSERT in SetUp() keeps the test body from running, so no action starts from
        // another entry than Alpha.
        ASSERT_EQ(main.progs->text(), "Alpha");
    }

    // Exits, answering "Yes" to "Save Changes?", and gives the file written.
    std::string SavedCatalogue() {
        // The answer is arranged before the click, since the question comes up while the click is
        // being handled and the next line already expects it answered.
        AnswerNextQuestion(true);
        QTest::mouseClick(main.exit, Qt::LeftButton);
        EXPECT_EQ(askedQuestion, "Save Changes?");
        return TempRoot::readFile(CatalogueFile());
    }

    // The lambda runs while trigger() is still busy with the modal editor, so it has to be
    // registered first, and the local `opened` is still alive when it is set. If no window comes
    // up, `opened` stays false and the last check fails.
    void EditAndSave(const std::string& shown) {
        bool opened = false;
        WhenModalShows([&](QWidget* window) {
            ASSERT_EQ(window, &windows.adddata);
            opened = true;
            const QDeadlineTimer deadline(2000);
            // Waits up to two seconds for the editor to become the active window. Running out of
            // time is no failure by itself; the steps below are then tried anyway.
            while (QApplication::activeWindow() != window && !deadline.hasExpired())
                QTest::qWait(5);
            Tadddata& editor = windows.adddata;
            // Puts the marker back after the name, so that name and kind are compared at once:
            // "Omega" with the box checked must equal "Omega+".
            EXPECT_EQ(editor.aname->text().toStdString() + (editor.winprog->isChecked() ? "+" : ""),
                      shown);
            // With the old name selected, the typed "Zulu" replaces it instead of being added to
            // it.
            editor.aname->selectAll();
            QTest::keyClicks(editor.aname, "Zulu");
            QTest::mouseClick(editor.save, Qt::LeftButton);
        });
        main.dpedit->trigger();
        ASSERT_TRUE(opened);
    }
};

TEST_P(ActedOn, TheEntryShown) {
    const Action& action = GetParam().action;
    action.act(main);
    const std::string shown = action.shown;
    const std::string shownName = shown.back() == '+' ? shown.substr(0, shown.size() - 1) : shown;
    // The name and the kind are checked before the command runs. As both are ASSERTs, a wrong
    // entry after the action ends the test here and is not mistaken for a fault of the command.
    ASSERT_EQ(main.progs->text().toStdString(), shownName);
    ASSERT_EQ(main.last->text().toStdString(), shown.back() == '+' ? "win" : "dos");

    switch (GetParam().command) {
    case Command::EditSave:
        EditAndSave(shown);
        EXPECT_EQ(SavedCatalogue(), CatalogueWithout(shown, "Zulu"));
        break;
    case Command::DeleteYes:
        AnswerNextQuestion(true);
        main.dpdelete->trigger();
        // Has to be read before SavedCatalogue(), whose exit puts "Save Changes?" into
        // askedQuestion.
        EXPECT_EQ(askedQuestion, "Are You Sure?");
        EXPECT_EQ(SavedCatalogue(), CatalogueWithout(shown));
        break;
    case Command::Run: {
        main.dprun->trigger();
        std::string folder;
        for (const Entry& entry : kEntries)
            if (entry.name == shown)
                folder = entry.folder;
        // The recorder leaves out.txt in its own folder, so the folder holding the file tells
        // which entry ran. The other folders are looked at only after this file has appeared;
        // earlier, their being empty would prove nothing.
        const auto output = WaitForFile(root.driveC() / "GAMES" / folder / "out.txt");
        ASSERT_TRUE(output);
        for (const Entry& entry : kEntries) {
            if (entry.name != shown) {
                EXPECT_FALSE(fs::exists(root.driveC() / "GAMES" / entry.folder / "out.txt"))
                    << entry.name;
            }
        }
        break;
    }
    }
}

const Action kActions[] = {
    {"LeftPress",
     [](Tmain& m) {
         QTest::mousePress(m.doslist->viewport(), Qt::LeftButton, {}, ItemCentre(m.doslist, 2));
         QTest::mouseRelease(m.doslist->viewport(), Qt::LeftButton, {}, ItemCentre(m.doslist, 2));
     },
     "Gamma"},
    {"RightPress",
     [](Tmain& m) {
         // A right press leaves the selection alone, so the commands still act on Alpha although
         // the pointer is on Gamma.
         QTest::mousePress(m.doslist->viewport(), Qt::RightButton, {}, ItemCentre(m.doslist, 2));
         QTest::mouseRelease(m.doslist->viewport(), Qt::RightButton, {}, ItemCentre(m.doslist, 2));
     },
     "Alpha"},
    {"MiddlePress",
     [](Tmain& m) {
         QTest::mouseClick(m.doslist->viewport(), Qt::MiddleButton, {}, ItemCentre(m.doslist, 1));
     },
     "Alpha"},
    // A right press does not move the cursor either: Down goes on from Alpha.
    {"RightPressThenDown",
     [](Tmain& m) {
         QTest::mouseClick(m.doslist->viewport(), Qt::RightButton, {}, ItemCentre(m.doslist, 2));
         QTest::keyClick(m.doslist, Qt::Key_Down);
     },
     "Beta"},
    {"Drag",
     [](Tmain& m) {
         QWidget* area = m.doslist->viewport();
         // The press selects Alpha and each move selects the row under the pointer, so the release
         // finds Gamma shown.
         QTest::mousePress(area, Qt::LeftButton, {}, ItemCentre(m.doslist, 0));
         QTest::mouseMove(area, ItemCentre(m.doslist, 1));
         QTest::mouseMove(area, ItemCentre(m.doslist, 2));
         QTest::mouseRelease(area, Qt::LeftButton, {}, ItemCentre(m.doslist, 2));
     },
     "Gamma"},
    {"DragOnToTheBlankArea",
     [](Tmain& m) {
         QWidget* area = m.doslist->viewport();
         // Five pixels above the bottom edge, which is below the last row as long as the viewport
         // is taller than its three rows.
         const QPoint blank(20, area->height() - 5);
         QTest::mousePress(area, Qt::LeftButton, {}, ItemCentre(m.doslist, 0));
         QTest::mouseMove(area, ItemCentre(m.doslist, 1));
         // Leaving the rows changes nothing: the last row passed, Beta, stays the current entry.
         QTest::mouseMove(area, blank);
         QTest::mouseRelease(area, Qt::LeftButton, {}, blank);
     },
     "Beta"},
    {"BlankAreaClick",
     [](Tmain& m) {
         QWidget* area = m.doslist->viewport();
         QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(20, area->height() - 5));
     },
     "Alpha"},
    {"CtrlClickOnTheSelectedItem",
     [](Tmain& m) {
         // Ctrl with a click must not take the selection away from the one selected item.
         QTest::mouseClick(m.doslist->viewport(), Qt::LeftButton, Qt::ControlModifier,
                           ItemCentre(m.doslist, 0));
     },
     "Alpha"},
    {"KeyDown", [](Tmain& m) { QTest::keyClick(m.doslist, Qt::Key_Down); }, "Beta"},
    {"KeyEndThenUp",
     [](Tmain& m) {
         // End goes to Gamma in row 2 and Up from there to Beta in row 1.
         QTest::keyClick(m.doslist, Qt::Key_End);
         QTest::keyClick(m.doslist, Qt::Key_Up);
     },
     "Beta"},
    {"KeyPageDown", [](Tmain& m) { QTest::keyClick(m.doslist, Qt::Key_PageDown); }, "Gamma"},
    {"KeyHomeAfterClickingGamma",
     [](Tmain& m) {
         // Alpha is shown from the start, so Home is pressed from Gamma to make its effect
         // visible.
         QTest::mouseClick(m.doslist->viewport(), Qt::LeftButton, {}, ItemCentre(m.doslist, 2));
         QTest::keyClick(m.doslist, Qt::Key_Home);
     },
     "Alpha"},
    {"CtrlSpace", [](Tmain& m) { QTest::keyClick(m.doslist, Qt::Key_Space, Qt::ControlModifier); },
     "Alpha"},
    {"Search",
     [](Tmain& m) {
         // Selecting the text lets the typed letters replace it. They are lower case and must
         // still find "Gamma".
         m.progselect->setFocus();
         m.progselect->selectAll();
         QTest::keyClicks(m.progselect, "ga");
     },
     "Gamma"},
    {"PageChange",
     [](Tmain& m) {
         // Nothing is clicked in the Windows list here: Omega is the selection it got in SetUp(),
         // and changing the page alone has to bring it up.
         QTabBar* tabs = m.PageControl1->tabBar();
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
     },
     "Omega+"},
};

// Pairs every action with every command, 15 times 3 giving 45 cases. Each starts from a fresh
// fixture, so a Delete in one does not reach the next.
std::vector<ActedOnCase> AllCases() {
    std::vector<ActedOnCase> cases;
    for (const Action& action : kActions)
        for (const Command command : {Command::EditSave, Command::DeleteYes, Command::Run})
            cases.push_back({action, command});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Launcher, ActedOn, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    // The names read like "DragThenDeleteYes". They must be unique and made of letters, digits and
    // underscores, or the test library rejects them.
    const char* command = info.param.command == Command::EditSave    ? "EditSave"
                          : info.param.command == Command::DeleteYes ? "DeleteYes"
                                                                     : "Run";
    return std::string(info.param.action.name) + "Then" + command;
});

} // namespace
