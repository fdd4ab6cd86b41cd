// An unattended install of a few hundred files stopped from outside, with
// the real programs and no display: killed at points spread over the run,
// it leaves a log with which `remove --unattended` takes the root back to
// what it was, the user's file that it replaced included; Ctrl+C or SIGTERM
// make it take back what it did itself, say so, and end with status 1.

#include "platform/drives.h"
#include "platform/processes.h"
#include "tests/install_run/tree_snapshot.h"
#include "tests/support/temp_root.h"

#include <QProcess>
#include <QThread>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 400;
constexpr const char* kDest = "C:\\many";

// Media of many small files into C:\many, and one file over the user's
// C:\WINDOWS\USER.INI. The main program is not among them, so the run
// waits for it after the walk and never reaches Program Manager.
void PutMedia(const TempRoot& root) {
    const fs::path media = root.driveC() / "media";
    std::string script = "\\many\r\nMany\r\nMany Files\r\nmissing.exe\r\nmany\r\n:install\r\n";
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "F" + std::to_string(1000 + i) + ".DAT";
        TempRoot::writeFile(media / name, std::string(2048, static_cast<char>('a' + i % 26)));
        script += name + "\r\n";
    }
    script += "\r\n:win\r\nUSER.INI\r\n";
    TempRoot::writeFile(media / "USER.INI", "the product's settings");
    TempRoot::writeFile(media / "setup.ini", script);
    TempRoot::writeFile(root.driveC() / "WINDOWS/USER.INI", "the user's own settings");
}

QProcessEnvironment WithoutDisplay(const TempRoot& root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(display);
    environment.insert("VANTOREL_ROOT", QString::fromStdString(root.path().string()));
    return environment;
}

void StartInstall(QProcess& installer, const TempRoot& root) {
    installer.setProcessEnvironment(WithoutDisplay(root));
    installer.setWorkingDirectory(QString::fromStdString((root.driveC() / "media").string()));
    installer.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / "installer").string()),
                    {"--unattended", "--dest", kDest});
}

// Waits until the run has started its log, then the given time more.
bool WaitUntilLogged(const TempRoot& root, std::chrono::milliseconds more) {
    const fs::path log = root.driveC() / "many/unin.ini";
    for (int tries = 0; tries < 20000 && !fs::exists(log); ++tries)
        QThread::usleep(500);
    QThread::usleep(static_cast<unsigned long>(more.count()) * 1000);
    return fs::exists(log);
}

class InstallInterrupt : public RootTest {
  protected:
    void SetUp() override {
        win::InstallSystemPrograms(VANTOREL_BIN_DIR);
        PutMedia(root);
        before = TreeSnapshot(root.driveC());
    }
    std::map<std::string, std::string> before;
};

class KilledInstall : public InstallInterrupt,
                      public ::testing::WithParamInterface<std::chrono::milliseconds> {};

TEST_P(KilledInstall, LeavesALogThatRemoveTakesBackWhole) {
    QProcess installer;
    StartInstall(installer, root);
    ASSERT_TRUE(WaitUntilLogged(root, GetParam()));
    installer.kill();
    ASSERT_TRUE(installer.waitForFinished(10000));

    QProcess remove;
    remove.setProcessEnvironment(WithoutDisplay(root));
    remove.setWorkingDirectory(QString::fromStdString(root.path().string()));
    remove.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / "remove").string()),
                 {"--unattended", "--folder", kDest});
    ASSERT_TRUE(remove.waitForFinished(60000));
    EXPECT_EQ(remove.exitCode(), 0) << remove.readAllStandardError().toStdString();
    EXPECT_EQ(TreeSnapshot(root.driveC()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, KilledInstall,
    ::testing::Values(std::chrono::milliseconds(0), std::chrono::milliseconds(5),
                      std::chrono::milliseconds(20), std::chrono::milliseconds(60),
                      std::chrono::milliseconds(150), std::chrono::milliseconds(1500)),
    [](const auto& info) { return std::to_string(info.param.count()) + "ms"; });

class SignalledInstall : public InstallInterrupt, public ::testing::WithParamInterface<int> {};

TEST_P(SignalledInstall, TakesBackWhatItDidAndSaysSo) {
    for (const auto after : {std::chrono::milliseconds(2), std::chrono::milliseconds(1500)}) {
        QProcess installer;
        StartInstall(installer, root);
        ASSERT_TRUE(WaitUntilLogged(root, after));
        ::kill(static_cast<pid_t>(installer.processId()), GetParam());
        ASSERT_TRUE(installer.waitForFinished(30000));
        EXPECT_EQ(installer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(installer.exitCode(), 1);
        EXPECT_EQ(installer.readAllStandardError().toStdString(),
                  "The installation was stopped.\nEverything the installation had done is "
                  "undone.\n");
        EXPECT_EQ(TreeSnapshot(root.driveC()), before)
            << "stopped after " << after.count() << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledInstall, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                             return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

} // namespace
