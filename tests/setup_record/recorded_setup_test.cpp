// Recorded setups of a DOS setup program of ours (SETUP.COM, assembled with
// nasm) run in DOSBox through the launcher from a shell, as a user runs
// them: it makes C:\GAME with files, appends to C:\AUTOEXEC.BAT, writes
// C:\CONFIG.SYS anew and deletes C:\OLD.TXT. Taken back by `remove` or by
// the launcher's undo, drive C must be as it was, file by file.

#include "platform/processes.h"
#include "tests/processes/hello_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/shell/shell_program.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_root.h"

#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>

namespace fs = std::filesystem;

namespace {

const fs::path kDosSetup = fs::path(VANTOREL_SETUP_RECORD_PROGRAMS) / "SETUP.COM";

class DosSetupTest : public RootTest {
  protected:
    static std::string Missing() {
        if (!fs::exists(kDosSetup))
            return "SETUP.COM was not built (nasm is missing)";
        return DosEngineMissing();
    }

    // Drive C as the user has it before the setup, with an entry "Game"
    // whose SETUP file is the setup (with arguments).
    void LayOut(const std::string& arguments = {}) {
        const fs::path c = root.driveC();
        fs::create_directories(c / "DISK");
        fs::copy_file(kDosSetup, c / "DISK/SETUP.COM");
        TempRoot::writeFile(c / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
        TempRoot::writeFile(c / "CONFIG.SYS", "FILES=20\r\n");
        TempRoot::writeFile(c / "OLD.TXT", "old notes\r\n");
        TempRoot::writeFile(c / "WINDOWS/games.ini",
                            "Game\r\nC:\\GAME\\GAME.COM\r\nC:\\DISK\\SETUP.COM" + arguments +
                                "\r\n \r\n");
        // The system programs a start puts in place are there already.
        win::InstallSystemPrograms(VANTOREL_BIN_DIR);
        before_ = TreeUnder(c);
    }

    ProgramRun Run(const char* program, const QStringList& arguments) const {
        return RunProgram(program, arguments, root.path(), root.path());
    }

    void ExpectDriveAsBefore() const { EXPECT_EQ(TreeUnder(root.driveC()), before_); }

    std::map<std::string, std::string> before_;
};

struct TakeBackCase {
    const char* name;
    const char* program;
    QStringList arguments;
};

void PrintTo(const TakeBackCase& c, std::ostream* out) {
    *out << c.name;
}

class TakeBackTest : public DosSetupTest, public ::testing::WithParamInterface<TakeBackCase> {};

TEST_P(TakeBackTest, KeepsTheRecordAndLeavesTheDriveAsBefore) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOut();
    const ProgramRun setup = Run("launcher", {"--setup", "Game", "--record"});
    ASSERT_TRUE(setup.finished);
    ASSERT_EQ(setup.exitCode, 0) << setup.err;
    EXPECT_EQ(setup.out, "Recorded the setup of Game: C:\\DISK\\SETUP.COM\n"
                         "Added: 2 files, 2 folders\n"
                         "Changed: 2 files\n"
                         "Deleted: 1 file, 0 folders\n"
                         "Folders: C:\\GAME\n"
                         "Programs: C:\\GAME\\GAME.COM\n"
                         "Record: C:\\GAME\\unin.ini\n");
    const fs::path c = root.driveC();
    EXPECT_EQ(TempRoot::readFile(c / "AUTOEXEC.BAT"), "PATH C:\\DOS\r\nSET GAME=C:\\GAME\r\n");
    EXPECT_FALSE(fs::exists(c / "OLD.TXT"));

    const ProgramRun undo = Run(GetParam().program, GetParam().arguments);
    ASSERT_TRUE(undo.finished);
    EXPECT_EQ(undo.exitCode, 0) << undo.err;
    ExpectDriveAsBefore();
}

INSTANTIATE_TEST_SUITE_P(Dos, TakeBackTest,
                         ::testing::Values(TakeBackCase{"KeepThenRemove",
                                                        "remove",
                                                        {"--unattended", "--folder", "C:\\GAME"}},
                                           TakeBackCase{
                                               "Undo", "launcher", {"--undo-setup", "Game"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosSetupTest, AnUndoneSetupIsForgotten) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOut();
    ASSERT_EQ(Run("launcher", {"--setup", "Game", "--record"}).exitCode, 0);
    ASSERT_EQ(Run("launcher", {"--undo-setup", "game"}).exitCode, 0);
    const ProgramRun again = Run("launcher", {"--undo-setup", "Game"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "No recorded setup of Game is kept.\n");
}

// The processes of a name whose parent is the process given, as pgrep
// finds them.
std::vector<pid_t> ChildrenOf(qint64 parent, const QString& command) {
    QProcess pgrep;
    pgrep.start("pgrep", {"-P", QString::number(parent), "-x", command});
    pgrep.waitForFinished();
    std::vector<pid_t> children;
    for (const QByteArray& line : pgrep.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            children.push_back(static_cast<pid_t>(line.toLong()));
    return children;
}

TEST_F(DosSetupTest, AKilledSetupFailsKeepsItsRecordAndIsUndoneWhole) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOut(" W"); // the setup waits for a key once it has done its work
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(display);
    environment.insert("VANTOREL_ROOT", QString::fromStdString(root.path().string()));
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / "launcher").string()),
                   {"--setup", "Game", "--record"});
    ASSERT_TRUE(launcher.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists(root.driveC() / "OLD.TXT"); },
                          std::chrono::seconds(60)));
    // DOSBox, which the launcher waits for as the setup's process, once
    // the start's watch has handed it over.
    std::vector<pid_t> engine;
    ASSERT_TRUE(WaitUntil(
        [&] {
            engine = ChildrenOf(launcher.processId(), "dosbox");
            return !engine.empty();
        },
        std::chrono::seconds(30)));
    for (const pid_t process : engine)
        ::kill(process, SIGKILL);
    ASSERT_TRUE(launcher.waitForFinished(60000));
    EXPECT_EQ(launcher.exitCode(), 1);
    EXPECT_EQ(launcher.readAllStandardError().toStdString(),
              "The setup of Game failed (signal 9); undo its changes with: launcher "
              "--undo-setup \"Game\".\n");
    EXPECT_TRUE(launcher.readAllStandardOutput().contains("Record: C:\\GAME\\unin.ini\n"));

    const ProgramRun undo = Run("launcher", {"--undo-setup", "Game"});
    EXPECT_EQ(undo.exitCode, 0) << undo.err;
    ExpectDriveAsBefore();
}

} // namespace
