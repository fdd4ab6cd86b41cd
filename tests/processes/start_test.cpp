// Real starts of small scripts: what they get, where they run, and that they
// run detached from their starter.

#include "platform/drives.h"
#include "platform/processes.h"
#include "tests/processes/process_status.h"
#include "tests/processes/started_process.h"
#include "tests/processes/test_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Only the directory varies between the cases. hostFolder is joined to the root's path, so "."
// means the root itself and "drive_c/work dir" the folder the test makes on drive C.
struct DirectoryCase {
    const char* name;
    const char* directory;  // Windows path given to the start
    const char* hostFolder; // where it runs, under the root; null: fails
};

class WorkingDirectoryTest : public RootTest,
                             public ::testing::WithParamInterface<DirectoryCase> {};

// The recorder writes the folder it ran in and then its arguments to out.txt beside itself. One
// run thus shows both the working directory and how the command line was split.
TEST_P(WorkingDirectoryTest, ScriptGetsArgumentsAndRunsInItsDirectory) {
    const DirectoryCase& c = GetParam();
    WriteProgram(root.driveC() / "tools/record", kRecorder);
    fs::create_directories(root.driveC() / "work dir");
    win::PROCESS_INFORMATION info;
    // The line holds the awkward arguments: one with a blank in quotes, one with a backslash that
    // must survive, and an empty one that must not be dropped.
    const bool started = Start(R"(C:\tools\record "a b" c\d "" e)", c.directory, info);
    StartedProcess process(info);
    // A refused start must leave both handles null. The test returns here because no program ran,
    // so waiting for out.txt would only time out.
    if (!c.hostFolder) {
        EXPECT_FALSE(started);
        EXPECT_EQ(info.hProcess, nullptr);
        EXPECT_EQ(info.hThread, nullptr);
        return;
    }
    ASSERT_TRUE(started);
    // The two handles must differ, since a caller closes each of them separately.
    EXPECT_NE(info.hProcess, info.hThread);
    // The file appears in C:\tools, where the recorder lies, whatever the working directory was.
    const auto recorded = WaitForFile(root.driveC() / "tools/out.txt");
    ASSERT_TRUE(recorded.has_value());
    // canonical turns "root/." into the plain root path and resolves links, so the text can be
    // compared with the folder the script reports. It throws if the folder does not exist, so
    // hostFolder must name a real one.
    const fs::path folder = fs::canonical(root.path() / c.hostFolder);
    // Five lines are expected: the folder and four arguments, with the empty argument keeping a
    // blank line of its own.
    EXPECT_EQ(*recorded, Lines({folder.string(), "a b", R"(c\d)", "", "e"}));
}

// The second case differs from the folder on disk in letter case and has a trailing backslash, yet
// must reach the same folder. An empty directory leaves the program in the caller's current one,
// which is the root here. The last case names the recorder script itself, which exists but is a
// file.
INSTANTIATE_TEST_SUITE_P(
    Directories, WorkingDirectoryTest,
    ::testing::Values(DirectoryCase{"Given", R"(C:\work dir)", "drive_c/work dir"},
                      DirectoryCase{"GivenWithBackslash", R"(c:\WORK DIR\)", "drive_c/work dir"},
                      DirectoryCase{"EmptyIsTheCallers", "", "."},
                      DirectoryCase{"Missing", R"(C:\nowhere)", nullptr},
                      DirectoryCase{"AFileIsNoDirectory", R"(C:\tools\record)", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailingCase {
    const char* name;
    const char* programText; // written to C:\tools\prog.exe; null: no file
};

class FailingStartTest : public RootTest, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(FailingStartTest, StartFails) {
    const FailingCase& c = GetParam();
    // With null nothing is written, so the program's path leads nowhere.
    if (c.programText)
        WriteProgram(root.driveC() / "tools/prog.exe", c.programText);
    win::PROCESS_INFORMATION info;
    EXPECT_FALSE(Start(R"(C:\tools\prog.exe x)", "", info));
    StartedProcess process(info);
    EXPECT_EQ(info.hProcess, nullptr);
    EXPECT_EQ(info.dwProcessId, 0u);
}

// The three cases fail at different points: there is no file, the file is of no known kind, or the
// "#!" line makes it a host program whose interpreter does not exist.
INSTANTIATE_TEST_SUITE_P(
    Programs, FailingStartTest,
    ::testing::Values(FailingCase{"Missing", nullptr}, FailingCase{"TextFile", "just text\n"},
                      // The exec itself fails: the failure must come back.
                      FailingCase{"MissingInterpreter", "#!/nonexistent/interpreter\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoStandardHandlesCase {
    const char* name;
    const char* programText; // written to C:\tools\prog
    // The result the starter must report; when it is true, the program must also have left its
    // out.txt.
    bool starts;
};

class NoStandardHandlesTest : public RootTest,
                              public ::testing::WithParamInterface<NoStandardHandlesCase> {};

// A starter whose fds 0-2 are closed gets the start's own pipe as those
// numbers; the result must still be the true one.
TEST_P(NoStandardHandlesTest, StarterWithoutStandardHandlesGetsTheTrueResult) {
    const NoStandardHandlesCase& c = GetParam();
    WriteProgram(root.driveC() / "tools/prog", c.programText);
    // The closing of the standard descriptors happens in a forked child, so the test runner keeps
    // its own.
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        // The system hands out the lowest free descriptor, so whatever the start opens next lands
        // on 0, 1 or 2.
        for (int standard = 0; standard < 3; ++standard)
            ::close(standard);
        // The child reports through its exit status, 1 for a start that worked and 0 for one that
        // failed. It leaves by _exit so that the copied test runner neither runs its destructors
        // nor goes on with further tests.
        win::PROCESS_INFORMATION info;
        ::_exit(Start(R"(C:\tools\prog)", "", info) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(starter, &status, 0), starter);
    // A starter that died from a signal has no exit status to read, so that is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.starts ? 1 : 0);
    if (c.starts) {
        // The starter's word is not enough: the program's own file proves that it ran.
        EXPECT_TRUE(WaitForFile(root.driveC() / "tools/out.txt").has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, NoStandardHandlesTest,
                         ::testing::Values(NoStandardHandlesCase{"MissingInterpreter",
                                                                 "#!/nonexistent/interpreter\n",
                                                                 false},
                                           NoStandardHandlesCase{"Runs", kRecorder, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A descriptor leaked by the start would add a line to the list, or push the one that ls opens to
// a higher number.
TEST_F(RootTest, StartedProgramGetsOnlyTheStandardHandles) {
    // ls lists its own descriptors: 0-2 and the one it reads the list from.
    WriteProgram(root.driveC() / "tools/fds", "#!/bin/sh\n"
                                              "out=\"$(dirname \"$0\")/fds.txt\"\n"
                                              "ls /proc/self/fd > \"$out.tmp\"\n"
                                              "mv \"$out.tmp\" \"$out\"\n");
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(C:\tools\fds)", "", info));
    StartedProcess process(info);
    // The script fills a temporary file and then renames it, so the list is complete as soon as
    // this name appears.
    const auto listed = WaitForFile(root.driveC() / "tools/fds.txt");
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(*listed, Lines({"0", "1", "2", "3"}));
}

TEST_F(RootTest, BatchFileRunsInTheCommandInterpreter) {
    // The recorder takes the interpreter's place, so the batch file's text is not run; only the
    // command line made for it is checked.
    WriteProgram(root.driveC() / "WINDOWS/COMMAND.COM", kRecorder);
    TempRoot::writeFile(root.driveC() / "gunin.bat", "@echo off\r\n");
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(c:\gunin.BAT)", R"(c:\)", info));
    StartedProcess process(info);
    const auto recorded = WaitForFile(root.driveC() / "WINDOWS/out.txt");
    ASSERT_TRUE(recorded.has_value());
    // The interpreter gets "/C" and the batch file's path as the caller typed it, although the
    // file on disk is gunin.bat.
    EXPECT_EQ(*recorded, Lines({fs::canonical(root.driveC()).string(), "/C", R"(c:\gunin.BAT)"}));
}

TEST_F(RootTest, RelativeBatchFileRunsFromAnotherWorkingDirectory) {
    // The batch file must really run here, so the built system programs are linked in instead of a
    // recorder.
    win::InstallSystemPrograms(VANTOREL_BIN_DIR);
    // The batch shows it ran by deleting a file.
    const fs::path marker = root.driveC() / "marker.txt";
    // The marker must exist before the start, or the wait below would succeed at once without any
    // batch file having run.
    TempRoot::writeFile(marker, "x");
    TempRoot::writeFile(root.driveC() / "tools/sub/x.bat", "@echo off\r\ndel c:\\marker.txt\r\n");
    ASSERT_TRUE(win::SetCurrentDirectoryA(R"(C:\tools)"));
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(sub\x.bat)", R"(c:\)", info));
    StartedProcess process(info);
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(marker); }));
}

// Nothing puts a COMMAND.COM into this root's WINDOWS folder, so the start must fail although the
// batch file itself is there.
TEST_F(RootTest, BatchFileWithoutInterpreterFails) {
    TempRoot::writeFile(root.driveC() / "gunin.bat", "@echo off\r\n");
    win::PROCESS_INFORMATION info;
    EXPECT_FALSE(Start(R"(c:\gunin.bat)", R"(c:\)", info));
}

TEST_F(RootTest, StartedProgramIsDetachedAndIdleWhenWaiting) {
    // exec replaces the shell with sleep under the same process id, so the process being watched
    // is the one that sleeps.
    WriteProgram(root.driveC() / "tools/sleeper", "#!/bin/sh\nexec sleep 60\n");
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(C:\tools\sleeper)", "", info));
    StartedProcess process(info);
    EXPECT_EQ(win::WaitForInputIdle(process.process(), win::INFINITE), 0u);
    const auto status = ReadProcessStatus(process.pid());
    ASSERT_TRUE(status.has_value());
    // Not our child (nothing to reap), and in a session of its own.
    EXPECT_NE(status->parent, ::getpid());
    // getsid(0) is the session of this test; a different one shows that the program was not left
    // in the starter's session.
    EXPECT_NE(status->session, ::getsid(0));
    EXPECT_NE(status->state, 'Z');
}

// The loop uses only shell built-ins, so the shell itself stays busy and never sleeps. The wait
// needs a limit, because with INFINITE it would not come back.
TEST_F(RootTest, BusyProgramIsNotIdle) {
    WriteProgram(root.driveC() / "tools/busy", "#!/bin/sh\nwhile :; do :; done\n");
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(C:\tools\busy)", "", info));
    StartedProcess process(info);
    EXPECT_EQ(win::WaitForInputIdle(process.process(), 300), win::WAIT_TIMEOUT);
}

TEST_F(RootTest, EndedProgramCountsAsIdle) {
    WriteProgram(root.driveC() / "tools/quick", "#!/bin/sh\nexit 0\n");
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(C:\tools\quick)", "", info));
    StartedProcess process(info);
    // Waiting until the /proc entry is gone makes sure that the idle wait meets a process that no
    // longer exists, not one that is about to end.
    ASSERT_TRUE(WaitUntil([&] { return !fs::exists("/proc/" + std::to_string(process.pid())); }));
    EXPECT_EQ(win::WaitForInputIdle(process.process(), win::INFINITE), 0u);
}

// The wait for a program's end, which is no child of the waiter: it lasts
// while the program runs and ends once it has ended, however it ended.
struct EndCase {
    const char* name;
    // Both ways of ending get the process id and the stop file's path; each uses the one it needs.
    void (*end)(pid_t program, const fs::path& stop);
};

// Without this, gtest would print the bytes of the struct, which hold pointers that change from
// run to run.
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class WaitForEndTest : public RootTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WaitForEndTest, LastsWhileTheProgramRunsAndEndsWithIt) {
    const fs::path stop = root.driveC() / "tools/stop";
    // The script polls every 10 ms for a file named stop in its own folder, so the path in stop
    // above must stay beside the script.
    WriteProgram(root.driveC() / "tools/waiter",
                 "#!/bin/sh\nwhile [ ! -e \"$(dirname \"$0\")/stop\" ]; do sleep 0.01; done\n");
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(C:\tools\waiter)", "", info));
    StartedProcess process(info);
    // A timeout of 0 only asks for the state; the 200 ms that follow show that a real wait also
    // lasts while the program runs.
    EXPECT_EQ(win::WaitForSingleObject(process.process(), 0), win::WAIT_TIMEOUT);
    EXPECT_EQ(win::WaitForSingleObject(process.process(), 200), win::WAIT_TIMEOUT);
    GetParam().end(process.pid(), stop);
    EXPECT_EQ(win::WaitForSingleObject(process.process(), win::INFINITE), win::WAIT_OBJECT_0);
    // By now the process may be gone, or still be listed as ended because its parent has not
    // reaped it yet; both count as ended.
    const auto status = ReadProcessStatus(process.pid());
    EXPECT_TRUE(!status || status->state == 'Z' || status->state == 'X');
    // The end is a lasting state: a second wait on the same handle succeeds at once.
    EXPECT_EQ(win::WaitForSingleObject(process.process(), 0), win::WAIT_OBJECT_0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WaitForEndTest,
    ::testing::Values(
        EndCase{"ByItself", [](pid_t, const fs::path& stop) { TempRoot::writeFile(stop, ""); }},
        EndCase{"Killed", [](pid_t program, const fs::path&) { ::kill(program, SIGKILL); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The handles are closed by hand here, so no StartedProcess is made for them.
TEST_F(RootTest, ClosedOrForeignHandlesAreRefused) {
    WriteProgram(root.driveC() / "tools/quick", "#!/bin/sh\nexit 0\n");
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(C:\tools\quick)", "", info));
    EXPECT_TRUE(win::CloseHandle(info.hThread));
    EXPECT_TRUE(win::CloseHandle(info.hProcess));
    // The variable still holds the old value after the first close, so this passes a handle that
    // was valid once.
    EXPECT_FALSE(win::CloseHandle(info.hProcess));
    EXPECT_EQ(win::WaitForInputIdle(info.hProcess, 0), win::WAIT_FAILED);
    EXPECT_EQ(win::WaitForInputIdle(nullptr, 0), win::WAIT_FAILED);
}

// The name has no folder, no extension and other letter case, and must still lead to
// WINDOWS\FINDME.EXE.
TEST_F(RootTest, WinExecFindsProgramInWindowsDirectory) {
    WriteProgram(root.driveC() / "WINDOWS/FINDME.EXE", kRecorder);
    // WinExec returns a value above 31 for success; lower ones are error codes.
    EXPECT_GT(win::WinExec("findme hello", win::SW_SHOWMINNOACTIVE), 31u);
    const auto recorded = WaitForFile(root.driveC() / "WINDOWS/out.txt");
    ASSERT_TRUE(recorded.has_value());
    // The program is found in WINDOWS but runs in the caller's current directory, the root.
    EXPECT_EQ(*recorded, Lines({fs::canonical(root.path()).string(), "hello"}));
}

// The show state a starter asks for reaches the started program; it is
// never inherited from the starter's own start.
struct ShowCase {
    const char* name;
    std::function<bool(const std::string& commandLine)> start;
    // The show state as the text the program reads from VANTOREL_SHOW_WINDOW, such as "7" for
    // SW_SHOWMINNOACTIVE.
    std::string received;
};

void PrintTo(const ShowCase& show, std::ostream* out) {
    *out << show.name;
}

// Starts the program named by the command line alone and tells only whether that worked. Both
// handles are closed on success, which leaves the program running; a failed start returns before
// them.
bool CreateProcessShowing(const std::string& commandLine, const win::STARTUPINFOA& startup) {
    win::PROCESS_INFORMATION info;
    if (!win::CreateProcessA(nullptr, commandLine, nullptr, nullptr, false, 0, nullptr, "", startup,
                             info))
        return false;
    win::CloseHandle(info.hThread);
    win::CloseHandle(info.hProcess);
    return true;
}

class ShowStateTest : public RootTest, public ::testing::WithParamInterface<ShowCase> {};

// The script writes "none" if the variable is not set at all, so a missing state can be told from
// a wrong one.
TEST_P(ShowStateTest, ReachesTheStartedProgram) {
    WriteProgram(root.driveC() / "tools/show",
                 "#!/bin/sh\n"
                 "out=\"$(dirname \"$0\")/show.txt\"\n"
                 "printf '%s\\n' \"${VANTOREL_SHOW_WINDOW-none}\" > \"$out.tmp\"\n"
                 "mv \"$out.tmp\" \"$out\"\n");
    // No case expects 3, so a start that simply handed on its own environment would fail each of
    // them.
    setenv("VANTOREL_SHOW_WINDOW", "3", 1); // as if this test had been started maximised
    const bool started = GetParam().start("C:\\tools\\show");
    // The variable is removed before the assertion, which may leave the test early and would
    // otherwise let the 3 reach later tests.
    unsetenv("VANTOREL_SHOW_WINDOW");
    ASSERT_TRUE(started);
    // If the file does not come in time, the empty optional is unequal to the text, so a timeout
    // fails here too.
    EXPECT_EQ(WaitForFile(root.driveC() / "tools/show.txt"), GetParam().received + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ShowStateTest,
    ::testing::Values(ShowCase{"WinExecMinimisedNotActivated",
                               [](const std::string& line) {
                                   return win::WinExec(line, win::SW_SHOWMINNOACTIVE) > 31;
                               },
                               "7"},
                      ShowCase{"WinExecNormal",
                               [](const std::string& line) {
                                   return win::WinExec(line, win::SW_SHOWNORMAL) > 31;
                               },
                               "1"},
                      ShowCase{"CreateProcessWithShowWindow",
                               [](const std::string& line) {
                                   win::STARTUPINFOA startup;
                                   startup.dwFlags = win::STARTF_USESHOWWINDOW;
                                   startup.wShowWindow = win::SW_MINIMIZE;
                                   return CreateProcessShowing(line, startup);
                               },
                               "6"},
                      ShowCase{"CreateProcessWithoutShowWindowIsNormal",
                               [](const std::string& line) {
                                   // The state is set to minimise but dwFlags is left alone, so
                                   // the program must get 1 and not 6.
                                   win::STARTUPINFOA startup;
                                   startup.wShowWindow =
                                       win::SW_MINIMIZE; // not used without the flag
                                   return CreateProcessShowing(line, startup);
                               },
                               "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, WinExecReportsMissingProgram) {
    // 2 is the code for a file that was not found.
    EXPECT_EQ(win::WinExec("surely-no-such-program-here x", win::SW_SHOWNORMAL), 2u);
}

TEST_F(RootTest, SystemProgramsLinkToTheStandIns) {
    const fs::path first = root.path() / "first";
    const fs::path second = root.path() / "second";
    // The second folder gets no command, which is what lets the refresh below tell the two links
    // apart.
    for (const char* program : {"first/progman", "first/command", "second/progman"})
        WriteProgram(root.path() / program, "#!/bin/sh\n");
    const fs::path progman = root.driveC() / "WINDOWS/PROGMAN.EXE";
    const fs::path command = root.driveC() / "WINDOWS/COMMAND.COM";

    win::InstallSystemPrograms(first);
    // read_symlink gives the link's own target without following it, so this checks which folder
    // the link names.
    EXPECT_EQ(fs::read_symlink(progman), first / "progman");
    EXPECT_EQ(fs::read_symlink(command), first / "command");

    // Refreshed where a stand-in is present, left alone where it is not.
    win::InstallSystemPrograms(second);
    // After the second call progman points to the new folder, while command still points to the
    // first one and has not been removed.
    EXPECT_EQ(fs::read_symlink(progman), second / "progman");
    EXPECT_EQ(fs::read_symlink(command), first / "command");
}

} // namespace
