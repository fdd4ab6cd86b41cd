// The command triggers of the main window: Run by its button, its menu item,
// a double click and Enter in the search box; Setup by its button, its menu
// item and Ctrl+Enter; Close on Run; About. The started programs are small
// host scripts that record where they ran.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/processes/test_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/support/modal.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace fs = std::filesystem;

namespace {

// A DOS entry whose RUN and SETUP files are recorders in folders of their own.
const char kRecorders[] =
    "Recorded\r\nC:\\games\\run\\record r1\r\nC:\\games\\setup\\record s1\r\n "
    "\r\n";

// One way of starting a program, with what must follow from it. The name doubles as the test's
// name and is compared in the test body, so renaming "DoubleClick" changes which steps run.
struct Trigger {
    const char* name;
    std::function<void(Tmain&)> fire;
    const char* recorderFolder; // the one that ran
    // False for the Setup triggers: the launcher must stay open after them even though the test
    // ticks Close on Run for every case.
    bool closesWithCloseOnRun;
};

class Commands : public LauncherFixture, public ::testing::WithParamInterface<Trigger> {
  protected:
    // The entry file and both recorder programs have to be on the disk before Start, and the DOS
    // page in front before a test clicks an item of its list.
    void SetUp() override {
        WriteFiles(kRecorders);
        for (const char* folder : {"run", "setup"})
            WriteProgram(root.driveC() / "games" / folder / "record", kRecorder);
        Start();
        main.dropbox();
        ClickTab(0);
    }
    fs::path Output(const char* folder) const {
        return root.driveC() / "games" / folder / "out.txt";
    }
};

TEST_P(Commands, StartTheCurrentEntrysProgramInItsFolder) {
    const Trigger& trigger = GetParam();
    main.runclose->setChecked(true);
    // The double click trigger makes its own first click on the item, so selecting the entry here
    // would hide a trigger that fails to select it.
    if (std::string(trigger.name) != "DoubleClick")
        ClickItem(main.doslist, 0);
    trigger.fire(main);
    const auto output = WaitForFile(Output(trigger.recorderFolder));
    ASSERT_TRUE(output);
    // The recorder's output gives the folder it ran in and the argument it got, so this checks
    // both the working folder and that "r1" or "s1" was passed on from the entry's line.
    EXPECT_EQ(*output, Lines({(root.driveC() / "games" / trigger.recorderFolder).string(),
                              std::string(trigger.recorderFolder) == "run" ? "r1" : "s1"}));
    // The other program must not have run as well: its folder has no output file.
    EXPECT_FALSE(
        fs::exists(Output(std::string(trigger.recorderFolder) == "run" ? "setup" : "run")));
    if (std::string(trigger.recorderFolder) == "setup") {
        // Setup records what the setup wrote: once it has ended, the summary
        // of its record shows.
        bool summarised = false;
        WhenModalShows(
            [&](QWidget* window) {
                // A failed ASSERT leaves only this lambda, so summarised stays false and the wait
                // below reports the missing summary too.
                ASSERT_EQ(window, &windows.setupsummary);
                QTest::mouseClick(windows.setupsummary.keep, Qt::LeftButton);
                summarised = true;
            },
            20000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return summarised; }, 25000));
    }
    if (trigger.closesWithCloseOnRun) {
        EXPECT_TRUE(WaitUntilClosed());
    } else {
        // Gives a close that was merely queued the time to happen before the window is checked.
        QTest::qWait(50);
        EXPECT_TRUE(main.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, Commands,
    ::testing::Values(
        Trigger{"RunButton", [](Tmain& m) { QTest::mouseClick(m.rprog, Qt::LeftButton); }, "run",
                true},
        Trigger{"RunMenuItem", [](Tmain& m) { m.dprun->trigger(); }, "run", true},
        Trigger{"DoubleClick",
                [](Tmain& m) {
                    // visualRect answers in viewport coordinates, so the clicks go to the viewport
                    // and not to the list widget around it.
                    const QPoint at =
                        m.doslist->visualRect(m.doslist->model()->index(0, 0)).center();
                    QTest::mouseClick(m.doslist->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(m.doslist->viewport(), Qt::LeftButton, {}, at);
                },
                "run", true},
        Trigger{"EnterInTheSearchBox",
                [](Tmain& m) {
                    m.progselect->setFocus();
                    QTest::keyClick(m.progselect, Qt::Key_Return);
                },
                "run", true},
        Trigger{"SetupButton", [](Tmain& m) { QTest::mouseClick(m.rsetup, Qt::LeftButton); },
                "setup", false},
        Trigger{"SetupMenuItem", [](Tmain& m) { m.dpsetup->trigger(); }, "setup", false},
        Trigger{"CtrlEnterInTheSearchBox",
                [](Tmain& m) {
                    m.progselect->setFocus();
                    QTest::keyClick(m.progselect, Qt::Key_Return, Qt::ControlModifier);
                },
                "setup", false}),
    [](const auto& info) { return std::string(info.param.name); });

using RunClose = LauncherFixture;

// No entry is chosen before the click, so no program can start; Close on Run must still take
// effect and the ticked box must be in the settings file once the window has closed.
TEST_F(RunClose, ARunOfNothingStillClosesTheLauncher) {
    WriteFiles();
    Start();
    main.runclose->setChecked(true);
    QTest::mouseClick(main.rprog, Qt::LeftButton);
    EXPECT_TRUE(WaitUntilClosed());
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), ":run\r\nC:\\TESS\r\n:runc\r\ntrue\r\n");
}

// The box is not touched here, so the test also relies on the launcher starting with it cleared.
TEST_F(RunClose, UncheckedLeavesTheLauncherOpen) {
    WriteFiles();
    Start();
    QTest::mouseClick(main.rprog, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(main.isVisible());
}

TEST_F(RunClose, AboutShowsTheAboutBoxFromEveryTrigger) {
    WriteFiles();
    Start();
    const std::function<void()> triggers[] = {
        [this] { QTest::mouseClick(main.about, Qt::LeftButton); },
        [this] { main.dabout->trigger(); }, [this] { main.habout->trigger(); }};
    for (const auto& trigger : triggers) {
        QWidget* shown = nullptr;
        // The handler is set up before the trigger fires, because the box is modal and has to be
        // closed from inside; shown starts as null in each round, so a trigger that opens nothing
        // fails.
        WhenModalShows([&](QWidget* window) {
            shown = window;
            window->close();
        });
        trigger();
        EXPECT_EQ(shown, &windows.AboutBox);
    }
    EXPECT_TRUE(main.isVisible());
}

} // namespace
