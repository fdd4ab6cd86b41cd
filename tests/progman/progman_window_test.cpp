// The Program Manager window: it shows the groups on disk, follows them, and
// starts an item on a double click or Enter.

#include "platform/progman/progman_window.h"
#include "platform/progman/program_groups.h"
#include "tests/processes/test_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/support/modal.h"
#include "tests/support/temp_root.h"

#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The tree as text: "group: item, item" per group.
std::vector<std::string> Shown(const ProgmanWindow& window) {
    std::vector<std::string> shown;
    QTreeWidget* tree = window.tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        std::string line = group->text(0).toStdString() + ":";
        for (int i = 0; i < group->childCount(); ++i)
            line += " " + group->child(i)->text(0).toStdString();
        shown.push_back(line);
    }
    return shown;
}

class ProgmanWindowTest : public RootTest {
  protected:
    fs::path Programs() const { return root.driveC() / "WINDOWS/Start Menu/Programs"; }
    progman::ProgramGroups groups;
};

TEST_F(ProgmanWindowTest, ShowsGroupsAndFollowsTheDisk) {
    groups.RunTransaction(R"([CreateGroup(Games)][AddItem(c:\g\zork.exe)][AddItem(c:\g\ace.exe)])"
                          R"([CreateGroup(apps)][AddItem(c:\a\edit.exe,Editor)])");
    ProgmanWindow window(Programs());
    EXPECT_EQ(window.windowTitle(), "Program Manager");
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"apps: Editor", "Games: ace zork"}));

    fs::create_directories(Programs() / "Tools");
    TempRoot::writeFile(Programs() / "Tools/readme.txt", "not an item");
    fs::remove_all(Programs() / "apps");
    window.Refresh();
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Games: ace zork", "Tools:"}));
}

enum class Activation { DoubleClick, Enter };

class ProgmanStartTest : public ProgmanWindowTest,
                         public ::testing::WithParamInterface<Activation> {};

TEST_P(ProgmanStartTest, StartsTheItemInItsWorkingDirectory) {
    WriteProgram(root.driveC() / "tools/record", kRecorder);
    fs::create_directories(root.driveC() / "work");
    groups.RunTransaction(R"([CreateGroup(Tools)][AddItem(c:\tools\record one two,)"
                          R"(Recorder,,,,,c:\work)])");
    ProgmanWindow window(Programs());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeWidget* tree = window.tree();
    QTreeWidgetItem* item = tree->topLevelItem(0)->child(0);
    ASSERT_NE(item, nullptr);
    tree->setCurrentItem(item);
    if (GetParam() == Activation::DoubleClick) {
        const QPoint centre = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
    } else {
        QTest::keyClick(tree, Qt::Key_Return);
    }
    const auto recorded = WaitForFile(root.driveC() / "tools/out.txt");
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(*recorded, Lines({fs::canonical(root.driveC() / "work").string(), "one", "two"}));
}

INSTANTIATE_TEST_SUITE_P(Window, ProgmanStartTest,
                         ::testing::Values(Activation::DoubleClick, Activation::Enter),
                         [](const auto& info) {
                             return info.param == Activation::DoubleClick ? "DoubleClick" : "Enter";
                         });

TEST_F(ProgmanWindowTest, ItemWhoseProgramIsMissingShowsTheFailure) {
    groups.RunTransaction(R"([CreateGroup(Gone)][AddItem("c:\nowhere\gone.exe",Gone)])");
    ProgmanWindow window(Programs());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeWidget* tree = window.tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QString message;
    WhenModalShows([&](QWidget* box) {
        message = MessageBoxText(box);
        AcceptMessageBox(box);
    });
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(message, R"(Cannot run "c:\nowhere\gone.exe".)");
}

} // namespace
