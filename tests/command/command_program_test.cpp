// The command interpreter as a program, started the way the process calls
// hand a batch file to it: "command /C <batch path>" in a given directory.

#include "tests/support/temp_root.h"

#include <QProcess>
#include <QStringList>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kFinishMs = 10000;

class CommandProgram : public RootTest {
  protected:
    // Starts the interpreter in drive C's host folder.
    void Start(QProcess& process, const QStringList& arguments) {
        process.setWorkingDirectory(QString::fromStdString(root.driveC().string()));
        process.start(VANTOREL_BIN_DIR "/command", arguments);
        ASSERT_TRUE(process.waitForStarted(kFinishMs));
    }
};

struct Invocation {
    const char* name;
    QStringList arguments;
    const char* script; // host path under drive C
};

void PrintTo(const Invocation& invocation, std::ostream* out) {
    *out << invocation.name;
}

class RunsTheBatchFile : public CommandProgram, public ::testing::WithParamInterface<Invocation> {};

TEST_P(RunsTheBatchFile, NamedAfterSlashC) {
    TempRoot::writeFile(root.driveC() / "target.txt", "x");
    TempRoot::writeFile(root.driveC() / GetParam().script, "@echo off\r\ndel c:\\target.txt\r\n");

    QProcess process;
    Start(process, GetParam().arguments);
    ASSERT_TRUE(process.waitForFinished(kFinishMs));

    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(fs::exists(root.driveC() / "target.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Command, RunsTheBatchFile,
    ::testing::Values(
        Invocation{"UpperCaseSwitch", {"/C", "c:\\run.bat"}, "run.bat"},
        Invocation{"LowerCaseSwitchAndBlanks", {"/c", "c:\\my dir\\run.bat"}, "my dir/run.bat"},
        Invocation{"BlanksAndAnArgument", {"/C", "c:\\my dir\\run.bat", "arg"}, "my dir/run.bat"},
        Invocation{"RelativeToTheCurrentDirectory", {"/C", "RUN.BAT"}, "run.bat"},
        Invocation{"AccentedFolder", {"/C", "c:\\caf\u00e9\\run.bat"}, "caf\u00e9/run.bat"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each argument is one word of the command line, blanks and all.
TEST_F(CommandProgram, RunsOneCommandLine) {
    for (const char* name : {"target.txt", "a b.txt"}) {
        SCOPED_TRACE(name);
        TempRoot::writeFile(root.driveC() / name, "x");
        QProcess process;
        Start(process, {"/C", "del", QString("c:\\") + name});
        ASSERT_TRUE(process.waitForFinished(kFinishMs));
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
        EXPECT_FALSE(fs::exists(root.driveC() / name));
    }
}

TEST_F(CommandProgram, WaitLoopEndsWhenTheFileGoesAway) {
    TempRoot::writeFile(root.driveC() / "busy.txt", "x");
    TempRoot::writeFile(root.driveC() / "wait.bat", "@echo off\r\n:here\r\ncls\r\n"
                                                    "if exist c:\\busy.txt goto here\r\n"
                                                    "del c:\\wait.bat\r\n");
    QProcess process;
    Start(process, {"/C", "c:\\wait.bat"});

    // While the file is there the script keeps waiting.
    EXPECT_FALSE(process.waitForFinished(300));
    EXPECT_EQ(process.state(), QProcess::Running);

    fs::remove(root.driveC() / "busy.txt");
    ASSERT_TRUE(process.waitForFinished(kFinishMs));
    EXPECT_FALSE(fs::exists(root.driveC() / "wait.bat"));
}

TEST_F(CommandProgram, WithoutSlashCItRefusesAndSaysHow) {
    QProcess process;
    Start(process, {"c:\\run.bat"});
    ASSERT_TRUE(process.waitForFinished(kFinishMs));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().startsWith("Usage: command /C"));
}

} // namespace
