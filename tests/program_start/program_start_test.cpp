// Run and Setup of an entry: what they ask the system for, and real starts of
// small host programs that record where they ran and what they got.

#include "launcher/logic/program_start.h"
#include "tests/processes/test_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

enum class Action { Run, Setup };

StartResult Perform(Action action, std::string_view text) {
    return action == Action::Run ? RunEntry(text) : SetupEntry(text);
}

std::string ActionName(Action action) {
    return action == Action::Run ? "Run" : "Setup";
}

struct RequestCase {
    const char* name;
    Action action;
    win::DWORD startupFlags;
    bool waits;
};

class StartRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(StartRequestTest, AsksForANormalWindowWithTheGivenFlags) {
    const RequestCase& c = GetParam();
    const char* text = R"(C:\GAMES\DOOM\DOOM.EXE -nosound)";
    const auto start = c.action == Action::Run ? RunStartOf(text) : SetupStartOf(text);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->commandLine, text);
    EXPECT_EQ(start->directory, R"(C:\GAMES\DOOM\)");
    EXPECT_EQ(start->creationFlags, 0x800u);
    EXPECT_EQ(start->startup.cb, 68u);
    EXPECT_EQ(start->startup.dwFlags, c.startupFlags);
    EXPECT_EQ(start->startup.wShowWindow, 1u);
    EXPECT_EQ(start->waitForInputIdle, c.waits);
}

// Setup adds the busy cursor while its program starts, and waits for it.
INSTANTIATE_TEST_SUITE_P(Actions, StartRequestTest,
                         ::testing::Values(RequestCase{"Run", Action::Run, 0x1, false},
                                           RequestCase{"Setup", Action::Setup, 0x41, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DirectoryCase {
    const char* name;
    const char* command;
    const char* directory;
};

class WorkingDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(WorkingDirectoryTest, RunsUpToTheLastBackslash) {
    EXPECT_EQ(WorkingDirectoryOf(GetParam().command), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WorkingDirectoryTest,
    ::testing::Values(DirectoryCase{"FullPath", R"(C:\GAMES\CHESS.EXE)", R"(C:\GAMES\)"},
                      DirectoryCase{"DriveRoot", R"(D:\CHESS.EXE)", R"(D:\)"},
                      DirectoryCase{"BackslashInArguments", R"(C:\G\RUN.EXE -c D:\CFG\X.CFG)",
                                    R"(C:\G\RUN.EXE -c D:\CFG\)"},
                      DirectoryCase{"NoBackslash", "CHESS.EXE /fast", ""},
                      DirectoryCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Real starts, the same for Run and Setup.
struct StartCase {
    const char* name;
    const char* command;
    const char* recorderAt; // under the root, where the recorder is written
    const char* ranIn;      // under the root, where it runs; null: no start
    std::vector<std::string> arguments;
};

class RealStartTest : public RootTest,
                      public ::testing::WithParamInterface<std::tuple<Action, StartCase>> {};

TEST_P(RealStartTest, StartsInTheTextsDirectory) {
    const auto& [action, c] = GetParam();
    WriteProgram(root.path() / c.recorderAt, kRecorder);
    const fs::path output = (root.path() / c.recorderAt).parent_path() / "out.txt";

    const StartResult started = Perform(action, c.command);
    if (!c.ranIn) {
        EXPECT_FALSE(started);
        EXPECT_EQ(started.failure, std::string(c.command) + " does not exist");
        return;
    }
    ASSERT_TRUE(started) << started.failure;
    const auto recorded = WaitForFile(output);
    ASSERT_TRUE(recorded.has_value());
    std::string expected = fs::canonical(root.path() / c.ranIn).string() + "\n";
    for (const std::string& argument : c.arguments)
        expected += argument + "\n";
    EXPECT_EQ(*recorded, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RealStartTest,
    ::testing::Combine(
        ::testing::Values(Action::Run, Action::Setup),
        ::testing::Values(
            StartCase{"FullPath",
                      R"(C:\games\chess\record a "b c")",
                      "drive_c/games/chess/record",
                      "drive_c/games/chess",
                      {"a", "b c"}},
            StartCase{"DriveRoot", R"(C:\record x)", "drive_c/record", "drive_c", {"x"}},
            StartCase{"NoBackslashRunsInOurDirectory", "record y", "record", ".", {"y"}},
            // The text up to the last backslash then ends inside the
            // arguments and names no folder: the program's own folder serves.
            StartCase{"BackslashInArgumentsRunsInTheProgramsFolder",
                      R"(C:\games\doom\record -file C:\WADS\E1.WAD)",
                      "drive_c/games/doom/record",
                      "drive_c/games/doom",
                      {"-file", R"(C:\WADS\E1.WAD)"}},
            StartCase{"DriveRootProgramWithABackslashInItsArguments",
                      R"(C:\record C:\games\x)",
                      "drive_c/record",
                      "drive_c",
                      {R"(C:\games\x)"}},
            StartCase{"MissingProgramSaysSo",
                      R"(C:\games\nothing.exe)",
                      "drive_c/games/record",
                      nullptr,
                      {}})),
    [](const auto& info) {
        return ActionName(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

struct NoneCase {
    const char* name;
    Action action;
    const char* text;
    bool started;
};

class NoneTest : public RootTest, public ::testing::WithParamInterface<NoneCase> {};

// A program that would answer to the name "none" lies in our directory, so a
// text that reaches the start call runs it.
TEST_P(NoneTest, OnlyLowerCaseNoneMeansNoSetupProgram) {
    const NoneCase& c = GetParam();
    WriteProgram(root.path() / "none", kRecorder);
    EXPECT_EQ(Perform(c.action, c.text).started, c.started);
    if (c.started) {
        EXPECT_TRUE(WaitForFile(root.path() / "out.txt").has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, NoneTest,
                         ::testing::Values(NoneCase{"SetupLowerCase", Action::Setup, "none", false},
                                           NoneCase{"SetupCapitals", Action::Setup, "NONE", true},
                                           NoneCase{"SetupEmpty", Action::Setup, "", false},
                                           NoneCase{"RunLowerCase", Action::Run, "none", true},
                                           NoneCase{"RunEmpty", Action::Run, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, CapitalNoneNamingNoProgramFailsSilently) {
    EXPECT_FALSE(SetupEntry("NONE"));
}

// The program works for a while before it first waits (in a short sleep,
// after which it ends by itself); Setup returns only after the work.
TEST_F(RootTest, SetupReturnsOnceTheProgramWaitsForInput) {
    const fs::path ready = root.driveC() / "games/ready.txt";
    // Only shell built-ins before the marker: a child would make the shell
    // wait, which already counts as waiting for input.
    WriteProgram(root.driveC() / "games/setup",
                 "#!/bin/sh\n"
                 "i=0; while [ $i -lt 100000 ]; do i=$((i+1)); done\n"
                 "echo ready > '" +
                     ready.string() +
                     "'\n"
                     "exec sleep 3\n");
    ASSERT_TRUE(SetupEntry(R"(C:\games\setup)"));
    EXPECT_TRUE(fs::exists(ready));
    EXPECT_EQ(TempRoot::readFile(ready), "ready\n");
}

} // namespace
