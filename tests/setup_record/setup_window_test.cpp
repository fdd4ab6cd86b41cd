// Setup from the main window, recorded: a DOS setup program of ours
// (SETUP.COM, assembled with nasm) run in DOSBox. The window stays live
// while the setup runs; when it has ended, the summary window offers Keep
// and Undo, and the programs the setup made to pick the RUN file from.

#include "launcher/windows/setup_summary.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/setup_record/dos_setup.h"
#include "tests/shell/shell_program.h"
#include "tests/support/file_tree.h"
#include "tests/support/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SetupWindowTest : public LauncherFixture {
  protected:
    static std::string Missing() { return DosSetupMissing(); }

    // Drive C before the setup, with the entry "Game" whose RUN file the
    // setup does not make and whose SETUP file is the setup (with
    // arguments); the entry selected in the window.
    void LayOutAndSelect(const std::string& arguments = {}) {
        const fs::path c = root.driveC();
        LayOutDosDrive(c);
        const std::string catalogue =
            "Game\r\nC:\\GAME\\START.COM\r\nC:\\DISK\\SETUP.COM" + arguments + "\r\n \r\n";
        WriteFiles(catalogue.c_str());
        before_ = TreeUnder(c);
        Start();
        main.dropbox();
        ClickTab(0);
        ClickItem(main.doslist, 0);
        ASSERT_EQ(main.setupselect->text().toStdString(), "C:\\DISK\\SETUP.COM" + arguments);
    }

    // Clicks Setup; `answer` is given the summary window when it shows, and
    // the test waits until the launcher has acted on the answer.
    void SetupAndAnswer(const std::function<void(Tsetupsummary&)>& answer) {
        QTest::mouseClick(main.rsetup, Qt::LeftButton);
        EXPECT_EQ(main.xStatusBar1->currentMessage().toStdString(),
                  "Recording the setup of Game...");
        AnswerSummary(answer);
    }

    void AnswerSummary(const std::function<void(Tsetupsummary&)>& answer) {
        bool answered = false;
        WhenModalShows(
            [&](QWidget* window) {
                ASSERT_EQ(window, &windows.setupsummary);
                answer(windows.setupsummary);
                answered = true;
            },
            120000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 125000));
        EXPECT_FALSE(main.RecordingSetup());
        EXPECT_TRUE(main.xStatusBar1->currentMessage().isEmpty());
    }

    void ExpectDriveAsBefore() const { EXPECT_EQ(TreeUnder(root.driveC()), before_); }

    std::map<std::string, std::string> before_;
};

const char kSummary[] = "Added: 2 files, 2 folders\n"
                        "Changed: 2 files\n"
                        "Deleted: 1 file, 0 folders\n"
                        "Folders: C:\\GAME\n"
                        "Programs: C:\\GAME\\GAME.COM\n"
                        "Record: C:\\GAME\\unin.ini";

TEST_F(SetupWindowTest, KeepWritesTheRecordThatRemoveTakesBack) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOutAndSelect();
    SetupAndAnswer([](Tsetupsummary& summary) {
        EXPECT_EQ(summary.heading->text().toStdString(), "The setup of Game ended.");
        EXPECT_EQ(summary.summary->text().toStdString(), kSummary);
        EXPECT_TRUE(summary.keep->isDefault());
        EXPECT_FALSE(summary.undo->isDefault());
        QTest::mouseClick(summary.keep, Qt::LeftButton);
    });
    const fs::path c = root.driveC();
    EXPECT_TRUE(fs::exists(c / "GAME/unin.ini"));
    EXPECT_EQ(TempRoot::readFile(c / "AUTOEXEC.BAT"), "PATH C:\\DOS\r\nSET GAME=C:\\GAME\r\n");
    // Nothing picked: the entry is as it was.
    EXPECT_EQ(main.runselect->text().toStdString(), "C:\\GAME\\START.COM");
    EXPECT_FALSE(main.session.changed);

    const ProgramRun removal =
        RunProgram("remove", {"--unattended", "--folder", "C:\\GAME"}, root.path(), root.path());
    ASSERT_TRUE(removal.finished);
    EXPECT_EQ(removal.exitCode, 0) << removal.err;
    ExpectDriveAsBefore();
}

TEST_F(SetupWindowTest, UndoLeavesTheDriveAsBeforeAtOnce) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOutAndSelect();
    SetupAndAnswer([](Tsetupsummary& summary) { QTest::mouseClick(summary.undo, Qt::LeftButton); });
    ExpectDriveAsBefore();
}

TEST_F(SetupWindowTest, PickingAProgramMakesItTheRunFileAndChangesTheCatalogue) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOutAndSelect();
    SetupAndAnswer([](Tsetupsummary& summary) {
        ASSERT_TRUE(summary.programs->isVisible());
        ASSERT_EQ(summary.programs->count(), 1);
        EXPECT_EQ(summary.programs->item(0)->text().toStdString(), "C:\\GAME\\GAME.COM");
        QTest::mouseClick(summary.programs->viewport(), Qt::LeftButton, {},
                          summary.programs->visualItemRect(summary.programs->item(0)).center());
        QTest::mouseClick(summary.keep, Qt::LeftButton);
    });
    EXPECT_TRUE(main.session.changed);
    // As after an Edit's Save, the boxes are empty until the entry is
    // selected again; then it shows its new RUN file.
    EXPECT_TRUE(main.runselect->text().isEmpty());
    ClickItem(main.doslist, 0);
    EXPECT_EQ(main.progs->text().toStdString(), "Game");
    EXPECT_EQ(main.runselect->text().toStdString(), "C:\\GAME\\GAME.COM");
    EXPECT_TRUE(fs::exists(root.driveC() / "GAME/unin.ini"));
}

// A setup that hangs (it waits for a key once it has done its work): while
// it runs the window refuses a second Setup and a Run; killed, it failed,
// and Undo is the default that Enter presses.
TEST_F(SetupWindowTest, AKilledSetupOffersUndoFirst) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOutAndSelect(" W");
    QTest::mouseClick(main.rsetup, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fs::exists(root.driveC() / "OLD.TXT"); }, 90000));
    EXPECT_TRUE(main.RecordingSetup());
    for (QPushButton* start : {main.rsetup, main.rprog}) {
        QString refusal;
        WhenModalShows([&](QWidget* window) {
            refusal = MessageBoxText(window);
            AcceptMessageBox(window);
        });
        QTest::mouseClick(start, Qt::LeftButton);
        EXPECT_EQ(refusal.toStdString(), "The setup of Game is being recorded. Wait until it and "
                                         "the programs it started have ended.");
    }
    std::vector<pid_t> setup;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            setup = ChildrenOf(::getpid(), "dosbox");
            return !setup.empty();
        },
        30000));
    for (const pid_t process : setup)
        ::kill(process, SIGKILL);
    AnswerSummary([](Tsetupsummary& summary) {
        EXPECT_EQ(summary.heading->text().toStdString(), "The setup of Game failed (signal 9).");
        EXPECT_TRUE(summary.undo->isDefault());
        EXPECT_FALSE(summary.keep->isDefault());
        QTest::keyClick(&summary, Qt::Key_Return);
    });
    ExpectDriveAsBefore();
}

} // namespace
