// The command interpreter as a program, started the way the process calls
// hand a batch file to it: "command /C <batch path>" in a given directory.

#include "tests/support/folder_swapper.h"
#include "tests/support/injected_run.h"
#include "tests/support/temp_root.h"

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <string>
#include <sys/wait.h>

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

// Another process swaps a folder of the tree, over and over, with a link to
// the user's folder, which holds files and folders of the same names, while
// the interpreter, a process of its own, runs a script that deletes in the
// tree.
struct SwapRace {
    const char* name;
    std::string (*script)();
};

void PrintTo(const SwapRace& race, std::ostream* out) {
    *out << race.name;
}

std::string EachOf(const char* command, const char* prefix) {
    std::string lines = "@echo off\r\n";
    for (int i = 0; i < 100; ++i)
        lines +=
            std::string(command) + " c:\\tree\\swapped\\" + prefix + std::to_string(i) + "\r\n";
    return lines + "del c:\\tree\\other\\file\r\n";
}

const SwapRace kSwapRaces[] = {
    {"Deltree", [] { return std::string("@echo off\r\ndeltree /y c:\\tree\r\n"); }},
    {"DelOfEachFile", [] { return EachOf("del", "file"); }},
    {"RdOfEachFolder", [] { return EachOf("rd", "folder"); }},
};

class SwappedFolder : public RootTest, public ::testing::WithParamInterface<SwapRace> {};

TEST_P(SwappedFolder, NothingOfTheUsersIsDeleted) {
    const fs::path user = root.path() / "user";
    const fs::path tree = root.driveC() / "tree";
    for (const fs::path& folder : {user, tree / "swapped"}) {
        for (int i = 0; i < 100; ++i) {
            TempRoot::writeFile(folder / ("file" + std::to_string(i)), "x");
            fs::create_directories(folder / ("folder" + std::to_string(i)));
        }
    }
    TempRoot::writeFile(tree / "other" / "file", "x");
    TempRoot::writeFile(root.driveC() / "test.bat", GetParam().script());
    fs::current_path(root.driveC());

    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    // Each deletion is held back a little at its start, so that the
    // swapping meets it on a loaded machine too.
    FolderSwapper swapper(tree / "swapped", user, root.path() / "parked");
    ASSERT_TRUE(swapper.started());
    const auto status = RunWithInjection("unlink,unlinkat,rmdir:delay_enter=200",
                                         {VANTOREL_BIN_DIR "/command", "/c", "c:\\test.bat"});
    swapper.stop();

    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_FALSE(fs::exists(tree / "other" / "file")); // the script did run
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(fs::is_regular_file(user / ("file" + std::to_string(i)))) << i;
        EXPECT_TRUE(fs::is_directory(user / ("folder" + std::to_string(i)))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Interpreter, SwappedFolder, ::testing::ValuesIn(kSwapRaces),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
