// The Program Manager window: a group window of icons for every group on
// disk, following the disk and the ShowGroup commands, starting items, and
// its File menu commands on real files in a temporary root.

#include "platform/progman/group_window.h"
#include "platform/progman/progman_window.h"
#include "platform/progman/program_groups.h"
#include "platform/shell_links.h"
#include "platform/ui/show_as_started.h"
#include "tests/processes/test_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/support/modal.h"
#include "tests/support/temp_root.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace {

// The group windows as text, "group: item item" each, in the groups' order.
std::vector<std::string> Shown(const ProgmanWindow& window) {
    std::vector<std::string> shown;
    // Each line takes the items in the order of the model's rows, so comparisons also check how a
    // group sorts its items.
    for (QMdiSubWindow* sub : window.area()->subWindowList()) {
        auto* group = qobject_cast<GroupWindow*>(sub);
        std::string line = sub->windowTitle().toStdString() + ":";
        QAbstractItemModel* model = group->view()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            line += " " + model->index(row, 0).data().toString().toStdString();
        shown.push_back(line);
    }
    // The order of the sub-windows is not what the tests are about, so the lines are sorted
    // without regard to case: "apps: ..." comes before "Games: ...", where a sort by bytes would
    // turn them round.
    std::sort(shown.begin(), shown.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) <
               0;
    });
    return shown;
}

// Fills a dialog's fields (by object name) and presses its OK.
void FillAndAccept(QWidget* dialog, const std::vector<std::pair<const char*, QString>>& fields) {
    // Fields that are not named keep what the dialog put there, and an empty list just presses OK.
    // If a field is missing the function returns early and the dialog is not accepted.
    for (const auto& [name, text] : fields) {
        auto* edit = dialog->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // The click runs the dialog's whole reaction before it returns. A message box or second dialog
    // raised by OK therefore has to have its handler set up before this function is called.
    buttons->button(QDialogButtonBox::Ok)->click();
}

// The window runs inside the test process, without a server. The groups member plays the part of
// the DDE side: its transactions write folders and shortcuts, the window reads them from disk, and
// ShowGroup reaches the window through a handler. Tests call Refresh after changing files, so that
// they need not wait for the window to notice.
class ProgmanWindowTest : public RootTest {
  protected:
    fs::path Programs() const { return root.driveC() / "WINDOWS/Start Menu/Programs"; }
    fs::path Settings() const { return root.path() / "progman.ini"; }

    // A shown window on the temporary root whose ShowGroup commands reach it.
    std::unique_ptr<ProgmanWindow> OpenWindow() {
        auto window = std::make_unique<ProgmanWindow>(Programs(), Settings());
        // The handler keeps a bare pointer, so no ShowGroup command may run once the window is
        // gone. Opening another window replaces the handler.
        groups.SetShowHandler([w = window.get()](const std::string& group, int command) {
            w->ShowGroup(group, command);
        });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // Selects an item in its group window, which becomes the active one.
    GroupWindow* Select(ProgmanWindow& window, const std::string& group, const std::string& item) {
        GroupWindow* groupWindow = window.groupWindow(group);
        EXPECT_NE(groupWindow, nullptr) << group;
        if (!groupWindow)
            return nullptr;
        // The commands that tests trigger on the main window, such as open and properties, work on
        // the active group, so selecting an item in an inactive one would not be enough.
        window.area()->setActiveSubWindow(groupWindow);
        groupWindow->SelectItem(item);
        EXPECT_EQ(groupWindow->SelectedItem(), item);
        return groupWindow;
    }

    progman::ProgramGroups groups;
};

TEST_F(ProgmanWindowTest, ShowsAGroupWindowOfIconsForEveryGroupAndFollowsTheDisk) {
    // The first two items have no name and take it from their programs, zork and ace; Editor is
    // named in the command. They are added out of order to show that the window sorts them.
    groups.RunTransaction(R"([CreateGroup(Games)][AddItem(c:\g\zork.exe)][AddItem(c:\g\ace.exe)])"
                          R"([CreateGroup(apps)][AddItem(c:\a\edit.exe,Editor)])");
    auto window = OpenWindow();
    EXPECT_EQ(window->windowTitle(), "Program Manager");
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{"apps: Editor", "Games: ace zork"}));
    QListView* view = window->groupWindow("Games")->view();
    EXPECT_EQ(view->viewMode(), QListView::IconMode);
    EXPECT_FALSE(view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());

    // A group made over DDE appears with its items; an item deleted by hand
    // and a group removed by hand go; a file that is no shortcut is no item.
    groups.RunTransaction(R"([CreateGroup(Tools)][AddItem(c:\t\calc.exe,Calculator)])");
    TempRoot::writeFile(Programs() / "Tools/readme.txt", "not an item");
    fs::remove(Programs() / "Games/zork.lnk");
    fs::remove_all(Programs() / "apps");
    window->Refresh();
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{"Games: ace", "Tools: Calculator"}));
}

TEST_F(ProgmanWindowTest, FollowsLargeChangesOfAGroup) {
    std::vector<std::string> all;
    // Counting from 100 gives every name three digits, so "Item 100" to "Item 199" sort as text in
    // the same order as they are made, and the list can be compared without sorting it.
    for (int i = 0; i < 100; ++i) {
        const std::string name = "Item " + std::to_string(100 + i);
        // An empty file is enough: the item's name comes from the file name, and no content is
        // needed for it to be listed.
        TempRoot::writeFile(Programs() / "Big" / (name + ".lnk"), "");
        all.push_back(name);
    }
    auto window = OpenWindow();
    EXPECT_EQ(window->groupWindow("Big")->items(), all);
    // Seventy go and one comes: more than a few rows change at once.
    for (int i = 0; i < 70; ++i)
        fs::remove(Programs() / "Big" / (all[i] + ".lnk"));
    // The new name sorts before all the others, so rows are inserted at the front in the same
    // refresh that takes away seventy. Thirty-one items remain, from "Item 000" and "Item 170" to
    // "Item 199".
    TempRoot::writeFile(Programs() / "Big/Item 000.lnk", "");
    window->Refresh();
    std::vector<std::string> left = {"Item 000"};
    left.insert(left.end(), all.begin() + 70, all.end());
    std::string shown = "Big:";
    for (const std::string& name : left)
        shown += " " + name;
    EXPECT_EQ(Shown(*window), std::vector<std::string>{shown});
}

TEST_F(ProgmanWindowTest, KeepsTheSelectedItemWhenItsGroupChanges) {
    groups.RunTransaction(R"([CreateGroup(Games)][AddItem(c:\g\zork.exe)][AddItem(c:\g\ace.exe)])");
    auto window = OpenWindow();
    GroupWindow* games = Select(*window, "Games", "zork");
    // The new item sorts between ace and zork and pushes zork from row 1 to row 2, so a selection
    // remembered by row number would end up on bee.
    groups.RunTransaction(R"([ShowGroup(Games,1)][AddItem(c:\g\bee.exe)])");
    window->Refresh();
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{"Games: ace bee zork"}));
    EXPECT_EQ(games->SelectedItem(), "zork");
}

// A ShowGroup number with the state and activation it must lead to, from a start where group A is
// minimised and group B is active.
struct ShowCase {
    const char* name;
    int command;
    Qt::WindowStates state; // of group A afterwards
    bool activated;         // A active afterwards; otherwise B stays active
};

class ProgmanShowGroupTest : public ProgmanWindowTest,
                             public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ProgmanShowGroupTest, ShowsTheGroupWindowAsTheNumberSays) {
    const ShowCase& c = GetParam();
    groups.RunTransaction("[CreateGroup(A)][CreateGroup(B)]");
    auto window = OpenWindow();
    // Starting with A minimised and B active makes both effects visible: restoring A changes its
    // state, and activating it takes the place from B.
    window->groupWindow("A")->showMinimized();
    window->area()->setActiveSubWindow(window->groupWindow("B"));

    // The group is named in the other case on purpose. The command reaches the window through the
    // handler, so no Refresh is needed before the checks.
    groups.RunTransaction("[ShowGroup(a," + std::to_string(c.command) + ")]");
    GroupWindow* a = window->groupWindow("A");
    // The mask drops other bits, such as the one for the active window, which is checked
    // separately below.
    EXPECT_EQ(a->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.state);
    EXPECT_EQ(window->area()->activeSubWindow(), c.activated ? a : window->groupWindow("B"));
}

// The numbers are those of the Windows ShowWindow commands. 2, 6 and 7 all minimise the group, but
// only 2 makes it the active one; 1 and 4 both restore it, and only 1 activates it.
INSTANTIATE_TEST_SUITE_P(
    Commands, ProgmanShowGroupTest,
    ::testing::Values(ShowCase{"Normal", 1, Qt::WindowNoState, true},
                      ShowCase{"Minimized", 2, Qt::WindowMinimized, true},
                      ShowCase{"Maximized", 3, Qt::WindowMaximized, true},
                      ShowCase{"NormalNotActivated", 4, Qt::WindowNoState, false},
                      ShowCase{"Minimize", 6, Qt::WindowMinimized, false},
                      ShowCase{"MinimizedNotActivated", 7, Qt::WindowMinimized, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgmanWindowTest, ShowGroupAloneShowsTheGroupJustMade) {
    groups.RunTransaction("[CreateGroup(A)][CreateGroup(B)]");
    auto window = OpenWindow();
    window->groupWindow("A")->showMinimized();
    window->area()->setActiveSubWindow(window->groupWindow("B"));
    // As the installer sends it: the group is made, then shown.
    groups.RunTransaction("[CreateGroup(A)][ShowGroup(1)]");
    // B was the last group made when the window opened, so A is restored only if CreateGroup on a
    // group that already exists still makes it the one that a ShowGroup without a name refers to.
    EXPECT_FALSE(window->groupWindow("A")->isMinimized());
    EXPECT_EQ(window->area()->activeSubWindow(), window->groupWindow("A"));
}

TEST_F(ProgmanWindowTest, WindowMenuListsTheGroupsAndShowsTheOneChosen) {
    groups.RunTransaction("[CreateGroup(Games & Fun)][CreateGroup(apps)]");
    auto window = OpenWindow();
    window->groupWindow("Games & Fun")->showMinimized();
    window->area()->setActiveSubWindow(window->groupWindow("apps"));
    auto* menu = window->findChild<QMenu*>("windowMenu");
    ASSERT_NE(menu, nullptr);
    // The signal is what Qt sends before a menu opens; sending it by hand brings the list of
    // groups up to date without showing the menu.
    emit menu->aboutToShow();
    std::vector<QString> entries;
    for (QAction* entry : menu->actions())
        if (entry->isCheckable())
            entries.push_back(entry->text() + (entry->isChecked() ? " *" : ""));
    // The checkable entries are the groups, numbered in alphabetical order, with the active one
    // checked. The & in the name is doubled because a single one would mark a shortcut key.
    EXPECT_EQ(entries, (std::vector<QString>{"&1 apps *", "&2 Games && Fun"}));

    menu->actions().back()->trigger();
    GroupWindow* games = window->groupWindow("Games & Fun");
    EXPECT_FALSE(games->isMinimized());
    EXPECT_EQ(window->area()->activeSubWindow(), games);
}

// Started for the installer's conversation, Program Manager comes up
// minimised without asking to be activated, and the installer's commands
// show the new group inside it without bringing it up.
TEST_F(ProgmanWindowTest, StartedForAConversationStaysMinimisedThroughTheCommands) {
    // Set just for ShowAsStarted and removed right after it, so that later tests in this process
    // do not see it. The window is built here and not by OpenWindow, which would show it normally.
    setenv("VANTOREL_SHOW_WINDOW", "7", 1);
    ProgmanWindow window(Programs(), Settings());
    groups.SetShowHandler(
        [&](const std::string& group, int command) { window.ShowGroup(group, command); });
    win::ShowAsStarted(window);
    unsetenv("VANTOREL_SHOW_WINDOW");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    groups.RunTransaction("[CreateGroup(Skyline)][ShowGroup(1)][ReplaceItem(Skyline Pinball)]"
                          R"([AddItem("c:\program files\Skyline\pinball.exe",Skyline Pinball)])");
    window.Refresh();
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Skyline: Skyline Pinball"}));
    // The group becomes active inside the main window, although the main window itself stays
    // minimised.
    EXPECT_EQ(window.area()->activeSubWindow(), window.groupWindow("Skyline"));
}

enum class Activation { DoubleClick, Enter };

class ProgmanStartTest : public ProgmanWindowTest,
                         public ::testing::WithParamInterface<Activation> {};

TEST_P(ProgmanStartTest, StartsTheItemInItsWorkingDirectory) {
    WriteProgram(root.driveC() / "tools/record", kRecorder);
    fs::create_directories(root.driveC() / "work");
    // The words after the program are its arguments, and the working folder is the seventh field,
    // after four empty ones. The folder differs from the program's own, so the default cannot pass
    // for it.
    groups.RunTransaction(R"([CreateGroup(Tools)][AddItem(c:\tools\record one two,)"
                          R"(Recorder,,,,,c:\work)])");
    auto window = OpenWindow();
    QListView* view = Select(*window, "Tools", "Recorder")->view();
    if (GetParam() == Activation::DoubleClick) {
        // The rectangle of an item is given in the viewport's coordinates, so the mouse events go
        // to the viewport and not to the view around it.
        const QPoint centre = view->visualRect(view->currentIndex()).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    } else {
        QTest::keyClick(view, Qt::Key_Return);
    }
    // The program runs as a process of its own, so its output has to be waited for.
    const auto recorded = WaitForFile(root.driveC() / "tools/out.txt");
    ASSERT_TRUE(recorded.has_value());
    // The recorder wrote its working directory first and then one argument per line. The expected
    // path is made canonical in case the temporary root is reached through a symbolic link.
    EXPECT_EQ(*recorded, Lines({fs::canonical(root.driveC() / "work").string(), "one", "two"}));
}

INSTANTIATE_TEST_SUITE_P(Window, ProgmanStartTest,
                         ::testing::Values(Activation::DoubleClick, Activation::Enter),
                         [](const auto& info) {
                             return info.param == Activation::DoubleClick ? "DoubleClick" : "Enter";
                         });

TEST_F(ProgmanWindowTest, MinimizeOnUseMinimizesTheWindowWhenAnItemStarts) {
    WriteProgram(root.driveC() / "tools/record", kRecorder);
    groups.RunTransaction(R"([CreateGroup(Tools)][AddItem(c:\tools\record,Recorder)])");
    auto window = OpenWindow();
    window->action("minimizeOnUse")->trigger();
    Select(*window, "Tools", "Recorder");
    window->action("open")->trigger();
    // The file proves that the program really started, so the window was not minimised for an item
    // that failed.
    ASSERT_TRUE(WaitForFile(root.driveC() / "tools/out.txt").has_value());
    EXPECT_TRUE(window->isMinimized());
}

TEST_F(ProgmanWindowTest, ItemWhoseProgramIsMissingShowsTheFailure) {
    groups.RunTransaction(R"([CreateGroup(Gone)][AddItem("c:\nowhere\gone.exe",Gone)])");
    auto window = OpenWindow();
    QListView* view = Select(*window, "Gone", "Gone")->view();
    QString message;
    // The handler is set up before the key press because the message box keeps control until it is
    // answered: keyClick returns only after the box has closed. The same order is needed wherever
    // a test opens a dialog.
    WhenModalShows([&](QWidget* box) {
        message = MessageBoxText(box);
        AcceptMessageBox(box);
    });
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(message, R"(Cannot run "c:\nowhere\gone.exe".)");
}

// lnkinfo's report of a shortcut file, as text.
std::string Lnkinfo(const fs::path& file) {
    // The single quotes are for the blank in "Start Menu"; the path must not hold such a quote
    // itself. Error output is joined to the report so that a failing check can show it.
    const std::string command = "/usr/bin/lnkinfo '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    if (!pipe)
        return output;
    char buffer[512];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

TEST_F(ProgmanWindowTest, PropertiesShowAndRewriteTheShortcut) {
    groups.RunTransaction(
        R"([CreateGroup(Games)][AddItem("c:\old games\go.exe" -fast,Go,,,,,c:\old games)])");
    // The new program is put in place before the dialog opens, while the old one never existed.
    // The item's icon therefore has a reason to change, which the cache keys compared below make
    // visible.
    TempRoot::writeFile(root.driveC() / "games/go2.exe", "not a program");
    auto window = OpenWindow();
    Select(*window, "Games", "Go");
    QAbstractItemModel* items = window->groupWindow("Games")->view()->model();
    const qint64 missingIcon =
        items->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    std::vector<QString> shown;
    // The fields are read before they are filled, as the first check is on what the dialog offers:
    // the command line put together again from target and arguments, with quotes around the path
    // because of its blank. The description is not filled in, so the item keeps its name and file.
    WhenModalShows([&](QWidget* dialog) {
        for (const char* name : {"description", "commandLine", "workingDirectory"})
            shown.push_back(dialog->findChild<QLineEdit*>(name)->text());
        FillAndAccept(dialog, {{"commandLine", R"(c:\games\go2.exe -slow "a b")"},
                               {"workingDirectory", R"(c:\saves)"}});
    });
    window->action("properties")->trigger();
    EXPECT_EQ(shown,
              (std::vector<QString>{"Go", R"("c:\old games\go.exe" -fast)", R"(c:\old games)"}));
    // The item's icon is chosen afresh: its program is there now.
    EXPECT_NE(items->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), missingIcon);

    const auto link = win::ReadShellLink(R"(C:\WINDOWS\Start Menu\Programs\Games\Go.lnk)");
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->targetPath, R"(c:\games\go2.exe)");
    EXPECT_EQ(link->arguments, R"(-slow "a b")");
    EXPECT_EQ(link->workingDirectory, R"(c:\saves)");
    // Skipping ends the test at this point, after the checks made with the project's own reader.
    // The rest reads the same file with a separate tool, which would show a mistake that writer
    // and reader share.
    if (!fs::exists("/usr/bin/lnkinfo"))
        GTEST_SKIP() << "lnkinfo is not installed";
    const std::string report = Lnkinfo(Programs() / "Games/Go.lnk");
    EXPECT_NE(report.find(R"(c:\games\go2.exe)"), std::string::npos) << report;
    EXPECT_NE(report.find(R"(-slow "a b")"), std::string::npos) << report;
    EXPECT_NE(report.find(R"(c:\saves)"), std::string::npos) << report;
}

TEST_F(ProgmanWindowTest, PropertiesWithANewDescriptionRenameTheItem) {
    groups.RunTransaction(
        R"([CreateGroup(Games)][AddItem(c:\g\go.exe,Go)][AddItem(c:\g\x.exe,X)])");
    auto window = OpenWindow();
    GroupWindow* games = Select(*window, "Games", "Go");
    WhenModalShows([&](QWidget* dialog) { FillAndAccept(dialog, {{"description", "Go Deluxe"}}); });
    window->action("properties")->trigger();
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{"Games: Go Deluxe X"}));
    // The selection follows the item to its new name, and the second half of the test depends on
    // that, since it opens the properties again without selecting anything.
    EXPECT_EQ(games->SelectedItem(), "Go Deluxe");
    const auto link = win::ReadShellLink(R"(C:\WINDOWS\Start Menu\Programs\Games\Go Deluxe.lnk)");
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->targetPath, R"(c:\g\go.exe)");
    EXPECT_EQ(link->description, "Go Deluxe");

    // The name of another item is refused, and the item stays as it was.
    QString refusal;
    // The inner handler is set up while the dialog is open but before OK is pressed, because the
    // refusal appears during that click. Set up any earlier, it could be taken by the dialog
    // itself.
    WhenModalShows([&](QWidget* dialog) {
        WhenModalShows([&](QWidget* box) {
            refusal = MessageBoxText(box);
            AcceptMessageBox(box);
        });
        // Lower-case "x" collides with the item "X", so names are compared without regard to case;
        // the refusal repeats the name as it was typed.
        FillAndAccept(dialog, {{"description", "x"}});
    });
    window->action("properties")->trigger();
    EXPECT_EQ(refusal, "There is already an item named x.");
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{"Games: Go Deluxe X"}));
}

class ProgmanDeleteTest : public ProgmanWindowTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each answer. The question must be the same both times, and the shortcut and its
// icon must be gone after Yes and still there after No.
TEST_P(ProgmanDeleteTest, DeleteAsksFirst) {
    const bool yes = GetParam();
    groups.RunTransaction(
        R"([CreateGroup(Games)][AddItem(c:\g\go.exe,Go)][AddItem(c:\g\x.exe,X)])");
    auto window = OpenWindow();
    Select(*window, "Games", "Go");
    QString question;
    WhenModalShows([&](QWidget* box) {
        question = MessageBoxText(box);
        auto* messageBox = qobject_cast<QMessageBox*>(box);
        // A failed check here leaves just this handler, before any button is pressed.
        ASSERT_NE(messageBox, nullptr);
        messageBox->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    QTest::keyClick(window->groupWindow("Games")->view(), Qt::Key_Delete);
    EXPECT_EQ(question, "Are you sure you want to delete the item 'Go'?");
    EXPECT_EQ(fs::exists(Programs() / "Games/Go.lnk"), !yes);
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{yes ? "Games: X" : "Games: Go X"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, ProgmanDeleteTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

TEST_F(ProgmanWindowTest, DeleteOfAMinimizedGroupDeletesTheGroup) {
    groups.RunTransaction(R"([CreateGroup(Old)][AddItem(c:\g\go.exe,Go)][CreateGroup(New)])");
    auto window = OpenWindow();
    // The group is both minimised and active. In that state the delete command means the group
    // itself, although it still holds an item.
    window->groupWindow("Old")->showMinimized();
    window->area()->setActiveSubWindow(window->groupWindow("Old"));
    QString question;
    WhenModalShows([&](QWidget* box) {
        question = MessageBoxText(box);
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    window->action("delete")->trigger();
    EXPECT_EQ(question, "Are you sure you want to delete the group 'Old'?");
    // The folder goes together with the shortcut in it, and the other group is left alone.
    EXPECT_FALSE(fs::exists(Programs() / "Old"));
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{"New:"}));
}

TEST_F(ProgmanWindowTest, NewMakesAGroupAndThenAnItemInIt) {
    auto window = OpenWindow();
    // The new command first asks what to make and then opens a second dialog for the details. With
    // no group yet, accepting the first dialog unchanged leads to a new group, so just the name is
    // filled in.
    WhenModalShows([&](QWidget* dialog) {
        WhenModalShows([&](QWidget* names) { FillAndAccept(names, {{"description", "Tools"}}); });
        FillAndAccept(dialog, {});
    });
    window->action("new")->trigger();
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{"Tools:"}));
    // The new group is active, which decides where the item made next will go.
    EXPECT_EQ(window->area()->activeSubWindow(), window->groupWindow("Tools"));

    WhenModalShows([&](QWidget* dialog) {
        WhenModalShows([&](QWidget* item) {
            FillAndAccept(item, {{"description", "Editor"},
                                 {"commandLine", R"(c:\bin\edit.exe notes.txt)"},
                                 {"workingDirectory", R"(c:\notes)"}});
        });
        FillAndAccept(dialog, {}); // an item is offered first once there is a group
    });
    window->action("new")->trigger();
    EXPECT_EQ(Shown(*window), (std::vector<std::string>{"Tools: Editor"}));
    const auto link = win::ReadShellLink(R"(C:\WINDOWS\Start Menu\Programs\Tools\Editor.lnk)");
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->targetPath, R"(c:\bin\edit.exe)");
    EXPECT_EQ(link->arguments, "notes.txt");
    EXPECT_EQ(link->workingDirectory, R"(c:\notes)");
}

TEST_F(ProgmanWindowTest, RunStartsACommandLine) {
    WriteProgram(root.driveC() / "tools/record", kRecorder);
    auto window = OpenWindow();
    WhenModalShows([&](QWidget* dialog) {
        // The quotes keep "one two" together as a single argument, and the recorder must receive
        // it without them.
        FillAndAccept(dialog, {{"commandLine", R"(c:\tools\record "one two" three)"}});
    });
    window->action("run")->trigger();
    const auto recorded = WaitForFile(root.driveC() / "tools/out.txt");
    ASSERT_TRUE(recorded.has_value());
    // A command line run this way has no item to give it a folder; the program is expected to
    // start in the root itself, not beside its own file.
    EXPECT_EQ(*recorded, Lines({fs::canonical(root.path()).string(), "one two", "three"}));
}

TEST_F(ProgmanWindowTest, RunOfAMissingProgramShowsTheFailure) {
    auto window = OpenWindow();
    QString message;
    WhenModalShows([&](QWidget* dialog) {
        WhenModalShows([&](QWidget* box) {
            message = MessageBoxText(box);
            AcceptMessageBox(box);
        });
        FillAndAccept(dialog, {{"commandLine", R"(c:\nowhere\gone.exe)"}});
    });
    window->action("run")->trigger();
    // The message repeats the command line as typed, here without quotes. Started from an item,
    // the same missing program is named with quotes.
    EXPECT_EQ(message, R"(Cannot run c:\nowhere\gone.exe.)");
}

// The first window lives in an inner block and is closed and destroyed there, so the second can
// know the places only from the settings file. The three groups cover a minimised, a moved and a
// maximised window, and the menu setting is saved along with them.
TEST_F(ProgmanWindowTest, RemembersGroupWindowsBetweenRuns) {
    groups.RunTransaction("[CreateGroup(Games)][CreateGroup(Tools)][CreateGroup(Big)]");
    {
        auto window = OpenWindow();
        window->groupWindow("Games")->showMinimized();
        window->groupWindow("Tools")->setGeometry(30, 40, 250, 150);
        window->groupWindow("Big")->showMaximized();
        window->action("minimizeOnUse")->trigger();
        window->close();
    }
    auto window = OpenWindow();
    EXPECT_TRUE(window->groupWindow("Games")->isMinimized());
    EXPECT_TRUE(window->groupWindow("Big")->isMaximized());
    EXPECT_EQ(window->groupWindow("Tools")->geometry(), QRect(30, 40, 250, 150));
    EXPECT_TRUE(window->action("minimizeOnUse")->isChecked());
}

std::string RectText(const QRect& rect) {
    return std::to_string(rect.x()) + " " + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + " " + std::to_string(rect.height());
}

TEST_F(ProgmanWindowTest, PlacesFromTheSettingsFileAreMadeToFitTheScreen) {
    groups.RunTransaction("[CreateGroup(Games)]");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first text asks for far more than a screen can hold. In the second, adding 2000000000
    // and 2147483647 would pass the largest 32-bit int, so a right edge worked out in plain int
    // would overflow. The third has ordinary sizes at places well off the screen.
    for (const char* settings : {"Window=0 0 32767 32767\r\nGroup=normal 0 0 32767 32767 Games\r\n",
                                 "Window=-2000000000 -5 2000000000 2000000000\r\n"
                                 "Group=minimized 2000000000 -2000000000 2147483647 9 Games\r\n",
                                 "Window=99999 99999 300 200\r\n"
                                 "Group=normal -99999 99999 200 100 Games\r\n"}) {
        SCOPED_TRACE(settings);
        // Written before the window is made, which replaces whatever the window of the previous
        // round saved.
        TempRoot::writeFile(Settings(), settings);
        auto window = OpenWindow();
        // No larger than the screen and on it (the window system may add a
        // frame around the place asked for).
        const QRect place = window->geometry();
        EXPECT_TRUE(place.width() <= screen.width() && place.height() <= screen.height() &&
                    screen.intersects(place))
            << RectText(place);
        // A minimised group's geometry is that of its small title bar, so the place it would
        // return to is checked where there is a valid one.
        const QRect group = window->groupWindow("Games")->normalPlace().isValid()
                                ? window->groupWindow("Games")->normalPlace()
                                : window->groupWindow("Games")->geometry();
        // Places of groups count from the corner of the area inside the main window, so the
        // rectangle starts at 0, 0 and takes just its size from the screen. Unlike the main
        // window, a group must lie in it completely.
        EXPECT_TRUE(QRect(QPoint(0, 0), screen.size()).contains(group)) << RectText(group);
        window.reset();
    }
}

TEST_F(ProgmanWindowTest, SettingsThatCannotBeSavedAreReportedOnExit) {
    // A folder where the file should be: no file can replace it, root or not.
    TempRoot::writeFile(Settings() / "in the way", "x");
    // The listing is compared with a second one at the end, to show that a failed save leaves no
    // extra file behind in the root.
    const std::vector<fs::path> before(fs::directory_iterator(root.path()), {});
    // Answered whenever it shows: at the close, or at a save after the
    // window was placed if that came first on a slow machine.
    QString message;
    WhenModalShows(
        [&](QWidget* box) {
            message = MessageBoxText(box);
            AcceptMessageBox(box);
        },
        60000);
    auto window = OpenWindow();
    // Gives the window a new place, so there is something to save.
    window->move(20, 30);
    window->close();
    EXPECT_EQ(message, "Cannot save the settings of Program Manager (the places of its windows "
                       "and Minimize on Use) in progman.ini.");
    // The failure is reported but does not keep the window open.
    EXPECT_FALSE(window->isVisible());
    const std::vector<fs::path> after(fs::directory_iterator(root.path()), {});
    // Sets are compared because a directory can be listed in a different order each time.
    EXPECT_EQ(std::set<fs::path>(after.begin(), after.end()),
              std::set<fs::path>(before.begin(), before.end()));
}

} // namespace
