// Starts of DOS and Windows programs through the engines that the runners
// file names, with stand-in engines that record what they were given; the
// real engines have tests of their own.

#include "platform/drives.h"
#include "platform/processes.h"
#include "platform/runners.h"
#include "tests/processes/started_process.h"
#include "tests/processes/test_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <ostream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDosProgram = "\xb4\x4c\xcd\x21"; // mov ah,4Ch; int 21h
// The headers of a 64-bit Windows program, which Debian's Wine runs in its
// 64-bit loader; the stand-in engines take it all the same.
const std::string kWindowsProgram = [] {
    std::string bytes(0x100, '\0');
    bytes.replace(0, 2, "MZ");
    bytes[0x3C] = static_cast<char>(0x80);
    bytes.replace(0x80, 6, std::string("PE\0\0\x64\x86", 6)); // x86-64
    bytes.replace(0x98, 2, "\x0b\x02");                       // PE32+
    return bytes;
}();

// Writes an engine program into the root and names it in the runners file.
class EngineTest : public RootTest {
  protected:
    fs::path engineFolder() const { return root.path() / "engines"; }
    // Call this before the start under test. Both kinds share the one script, so a script that
    // must treat them differently has to look at its arguments, as the idle test does with -conf.
    void useEngines(std::string_view engineText) {
        WriteProgram(engineFolder() / "engine", engineText);
        const std::string engine = (engineFolder() / "engine").string();
        TempRoot::writeFile(root.path() / "runners",
                            "DOS=" + engine + "\r\nWINDOWS=" + engine + "\r\n");
    }
};

TEST_F(RootTest, RunnersFileIsWrittenWithTheDefaultsOnFirstUse) {
    ASSERT_FALSE(fs::exists(root.path() / "runners"));
    // Called only for its side effect of writing the file. The result is ignored because it
    // depends on whether DOSBox is installed on this machine.
    win::FindRunner(win::kDosRunner);
    EXPECT_EQ(TempRoot::readFile(root.path() / "runners"), "DOS=dosbox\r\nWINDOWS=wine\r\n");
    // A user's own file is left as it is.
    TempRoot::writeFile(root.path() / "runners", "dos=/opt/other/dosbox-x\r\n");
    // The user's file has no WINDOWS line, so there is no Windows engine: the default is neither
    // used in its place nor added to the file.
    EXPECT_EQ(win::FindRunner(win::kWindowsRunner), std::nullopt);
    EXPECT_EQ(TempRoot::readFile(root.path() / "runners"), "dos=/opt/other/dosbox-x\r\n");
}

TEST_F(EngineTest, RelativeEnginePathIsTakenFromTheRoot) {
    WriteProgram(engineFolder() / "engine", "#!/bin/sh\n");
    TempRoot::writeFile(root.path() / "runners", "DOS=engines/engine\r\n");
    EXPECT_EQ(win::FindRunner(win::kDosRunner), root.path() / "engines/engine");
    // A kind without a line of its own in the file has no runner.
    EXPECT_EQ(win::FindRunner("HOST"), std::nullopt);
}

struct MissingEngineCase {
    const char* name;
    const char* program; // under C:\APPS
    const char* runners;
    const char* reason; // what the reason says, after the root's runners file
};

// Named by its case in test listings.
void PrintTo(const MissingEngineCase& c, std::ostream* out) {
    *out << c.name;
}

class MissingEngineTest : public RootTest,
                          public ::testing::WithParamInterface<MissingEngineCase> {};

TEST_P(MissingEngineTest, StartFailsAsAnyFailedStart) {
    const MissingEngineCase& c = GetParam();
    const std::string bytes =
        std::string_view(c.program).ends_with(".COM") ? kDosProgram : kWindowsProgram;
    TempRoot::writeFile(root.driveC() / "APPS" / c.program, bytes);
    TempRoot::writeFile(root.path() / "runners", c.runners);
    const std::string commandLine = std::string("C:\\APPS\\") + c.program + " x";
    win::PROCESS_INFORMATION info;
    EXPECT_FALSE(Start(commandLine, R"(C:\APPS)", info));
    StartedProcess process(info);
    EXPECT_EQ(info.hProcess, nullptr);
    EXPECT_EQ(info.dwProcessId, 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_BAD_EXE_FORMAT);
    std::string reason = c.reason;
    if (const std::size_t at = reason.find("$R"); at != std::string::npos)
        reason.replace(at, 2, (root.path() / "runners").string());
    EXPECT_EQ(win::GetLastStartFailureA(), reason);
    EXPECT_EQ(win::WinExec(commandLine, win::SW_SHOWNORMAL), 11u); // ERROR_BAD_FORMAT
}

INSTANTIATE_TEST_SUITE_P(
    Engines, MissingEngineTest,
    ::testing::Values(
        MissingEngineCase{"DosEngineNotThere", "HELLO.COM", "DOS=/nonexistent/dosbox\r\n",
                          "the engine /nonexistent/dosbox that $R names for DOS programs is not "
                          "there or cannot be run: correct that line, or install DOSBox (sudo "
                          "apt install dosbox) and name it there as dosbox"},
        MissingEngineCase{"DosKindNotListed", "HELLO.COM", "WINDOWS=/bin/true\r\n",
                          "$R names no engine for DOS programs: add a line DOS=dosbox and install "
                          "DOSBox (sudo apt install dosbox)"},
        MissingEngineCase{"WindowsEngineNotInPath", "APP.EXE",
                          "WINDOWS=surely-no-such-engine-here\r\n",
                          "Wine is not installed (\"surely-no-such-engine-here\" is not found in "
                          "PATH): sudo apt install wine, or name another engine in $R"},
        MissingEngineCase{"WindowsEngineEmpty", "APP.EXE", "WINDOWS=\r\n",
                          "$R names no engine for WINDOWS programs: add a line WINDOWS=wine and "
                          "install Wine (sudo apt install wine)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, DosProgramRunsInItsEngineOnTheStandInsDrives) {
    useEngines(kRecorder);
    const fs::path drive_d = root.path() / "disk d";
    fs::create_directories(drive_d);
    root.mapDrive('D', drive_d);
    TempRoot::writeFile(root.driveC() / "GAMES/Hello/hello.com", kDosProgram);
    win::PROCESS_INFORMATION info;
    // The case differs from that of the folders on disk, and the two blanks before 50% have to
    // reach DOS unchanged, so the argument text cannot be rebuilt from split arguments.
    ASSERT_TRUE(Start(R"(c:\games\hello\HELLO.COM a "b c"  50% %PATH%)", R"(C:\Games)", info));
    StartedProcess process(info);
    const auto recorded = WaitForFile(engineFolder() / "out.txt");
    ASSERT_TRUE(recorded.has_value());
    // The mounts and the working directory are expected with symbolic links resolved; the path of
    // dosbox.conf is expected as it stands under the root.
    const std::string driveC = fs::canonical(root.driveC()).string();
    // Z:, DOSBox's own drive, is not mounted; "%" is doubled for the DOS
    // shell, which reads the line as a batch line.
    EXPECT_EQ(*recorded,
              Lines({driveC + "/GAMES", "-conf", (root.path() / "dosbox/dosbox.conf").string(),
                     "-c", "mount C \"" + driveC + "\"", "-c",
                     "mount D \"" + fs::canonical(drive_d).string() + "\"", "-c", "C:", "-c",
                     R"(cd \GAMES)", "-c", R"(C:\GAMES\HELLO\HELLO.COM a "b c"  50%% %%PATH%%)",
                     "-c", "exit"}));
    // The test itself writes no dosbox.conf, yet the file that -conf names has to be there.
    EXPECT_TRUE(fs::is_regular_file(root.path() / "dosbox/dosbox.conf"));
}

struct RefusedDosCase {
    const char* name;
    const char* commandLine;
    const char* directory;
};

// Named by its case in test listings.
void PrintTo(const RefusedDosCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedDosStartTest : public EngineTest,
                            public ::testing::WithParamInterface<RefusedDosCase> {};

TEST_P(RefusedDosStartTest, StartFails) {
    const RefusedDosCase& c = GetParam();
    // The engine is a working one, so a failure has to come from the command line or the
    // directory.
    useEngines(kRecorder);
    TempRoot::writeFile(root.driveC() / "GAMES/HELLO.COM", kDosProgram);
    // Lies outside drive C's folder, so it is reached through drive Z.
    TempRoot::writeFile(root.path() / "HERE.COM", kDosProgram);
    std::string commandLine = c.commandLine;
    // The table cannot hold this path, since the root is known only once the fixture exists. If
    // the root shows as Z:\tmp\r, "$ZHERE.COM" becomes Z:\tmp\r\HERE.COM.
    if (const std::size_t at = commandLine.find("$Z"); at != std::string::npos)
        commandLine.replace(at, 2, *win::ToWindowsPath(root.path()) + "\\");
    win::PROCESS_INFORMATION info;
    EXPECT_FALSE(Start(commandLine, c.directory, info));
    StartedProcess process(info);
    EXPECT_EQ(info.hProcess, nullptr);
}

// $Z stands for the root's folder as drive Z shows it.
INSTANTIATE_TEST_SUITE_P(
    Starts, RefusedDosStartTest,
    ::testing::Values(
        RefusedDosCase{"ProgramOnDosBoxsOwnDrive", R"($ZHERE.COM)", R"(C:\GAMES)"},
        // The caller's current directory, the root, is on drive Z.
        RefusedDosCase{"WorkingDirectoryOnDosBoxsOwnDrive", R"(C:\GAMES\HELLO.COM)", ""},
        RefusedDosCase{"Redirection", R"(C:\GAMES\HELLO.COM > C:\OUT.TXT)", R"(C:\GAMES)"},
        RefusedDosCase{"Pipe", R"(C:\GAMES\HELLO.COM | MORE)", R"(C:\GAMES)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, WindowsProgramRunsInItsEngineWithThePrefix) {
    // The script records its directory, WINEPREFIX and its arguments, one per line. It writes
    // under a temporary name and renames the file at the end, so the waiting test cannot read half
    // a record.
    useEngines("#!/bin/sh\n"
               "out=\"$(dirname \"$0\")/out.txt\"\n"
               "{ pwd -P; printf '%s\\n' \"$WINEPREFIX\" \"$@\"; } > \"$out.tmp\"\n"
               "mv \"$out.tmp\" \"$out\"\n");
    TempRoot::writeFile(root.driveC() / "Apps/App.exe", kWindowsProgram);
    fs::create_directories(root.driveC() / "Work");
    win::PROCESS_INFORMATION info;
    // The program is named without its extension, and the engine is expected to be given
    // c:\apps\app.exe.
    ASSERT_TRUE(Start(R"(c:\apps\app "a b" c\d)", R"(C:\work)", info));
    StartedProcess process(info);
    const auto recorded = WaitForFile(engineFolder() / "out.txt");
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(*recorded,
              Lines({fs::canonical(root.driveC() / "Work").string(),
                     (root.path() / "wine").string(), R"(c:\apps\app.exe)", "a b", R"(c\d)"}));
    // The prefix's drive C has to be the root's own, so that Wine programs see the same files.
    EXPECT_EQ(fs::read_symlink(root.path() / "wine/dosdevices/c:"), fs::canonical(root.driveC()));
}

TEST_F(EngineTest, WaitForInputIdleWaitsForTheEngine) {
    useEngines("#!/bin/sh\n"
               "[ \"$1\" = -conf ] && exec sleep 60\n"
               "while :; do :; done\n");
    TempRoot::writeFile(root.driveC() / "DOS.COM", kDosProgram);
    TempRoot::writeFile(root.driveC() / "WIN.EXE", kWindowsProgram);
    // A prefix that Wine has set up already: its start is watched for a few
    // seconds only.
    TempRoot::writeFile(root.path() / "wine/system.reg", "");
    win::PROCESS_INFORMATION waiting;
    ASSERT_TRUE(Start(R"(C:\DOS.COM)", R"(C:\)", waiting));
    StartedProcess waitingProcess(waiting);
    EXPECT_EQ(win::WaitForInputIdle(waitingProcess.process(), win::INFINITE), 0u);
    EXPECT_NE(TempRoot::readFile("/proc/" + std::to_string(waitingProcess.pid()) + "/cmdline")
                  .find("sleep"),
              std::string::npos);

    win::PROCESS_INFORMATION busy;
    ASSERT_TRUE(Start(R"(C:\WIN.EXE)", R"(C:\)", busy));
    StartedProcess busyProcess(busy);
    EXPECT_EQ(win::WaitForInputIdle(busyProcess.process(), 300), win::WAIT_TIMEOUT);
}

struct QuickEndCase {
    const char* name;
    const char* program; // under C:\APPS
    const char* engine;  // the stand-in engine's script
    const char* reason;  // empty: the start worked
};

// Named by its case in test listings.
void PrintTo(const QuickEndCase& c, std::ostream* out) {
    *out << c.name;
}

class QuickEndTest : public EngineTest, public ::testing::WithParamInterface<QuickEndCase> {};

// An engine that ends at once has failed to start its program when it says
// so: Wine by its exit status, DOSBox by its "Exit to error" line.
TEST_P(QuickEndTest, EndWithinTheWindowIsJudgedByTheEngine) {
    const QuickEndCase& c = GetParam();
    useEngines(c.engine);
    TempRoot::writeFile(root.path() / "wine/system.reg", "");
    TempRoot::writeFile(root.driveC() / "APPS/HELLO.COM", kDosProgram);
    TempRoot::writeFile(root.driveC() / "APPS/APP.EXE", kWindowsProgram);
    win::PROCESS_INFORMATION info;
    const bool started = Start(std::string(R"(C:\APPS\)") + c.program, R"(C:\APPS)", info);
    StartedProcess process(info);
    EXPECT_EQ(started, *c.reason == '\0');
    EXPECT_EQ(win::GetLastStartFailureA(), c.reason);
    EXPECT_EQ(win::GetLastError(), started ? 0u : win::ERROR_BAD_EXE_FORMAT);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, QuickEndTest,
    ::testing::Values(
        QuickEndCase{"WineFails", "APP.EXE",
                     "#!/bin/sh\n"
                     "echo 'Application could not be started, or no application' >&2\n"
                     "printf 'associated with the specified file.\\r\\n\\n' >&2\n"
                     "exit 1\n",
                     "Wine could not start it (exit status 1): Application could not be started, "
                     "or no application associated with the specified file"},
        QuickEndCase{"WineKilled", "APP.EXE", "#!/bin/sh\nkill -9 $$\n",
                     "Wine could not start it (signal 9)"},
        QuickEndCase{"WineRanTheProgramToItsEnd", "APP.EXE", "#!/bin/sh\necho done\nexit 0\n", ""},
        // Wine's process takes the program's name once it runs it: the
        // start has worked then, and the watch is over, whatever comes after.
        QuickEndCase{"WineRunsTheProgramWhichFailsLater", "APP.EXE",
                     "#!/bin/sh\nprintf APP.EXE >/proc/self/comm\nsleep 2\nexit 1\n", ""},
        QuickEndCase{"DosBoxGivesUp", "HELLO.COM",
                     "#!/bin/sh\n"
                     "echo 'DOSBox version 0.74-3'\n"
                     "echo 'Exit to error: Can'\"'\"'t init SDL No available video device'\n"
                     "exit 0\n",
                     "DOSBox could not start it: Can't init SDL No available video device"},
        QuickEndCase{"DosBoxRanTheProgramToItsEnd", "HELLO.COM",
                     "#!/bin/sh\necho 'DOSBox version 0.74-3'\nexit 0\n", ""},
        QuickEndCase{"DosBoxEndsOtherwise", "HELLO.COM", "#!/bin/sh\nexit 2\n",
                     "DOSBox ended at once (exit status 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

// An engine that writes on and on is refused what goes beyond a small
// capture, and the reason keeps only the end of what it said.
TEST_F(EngineTest, LongOutputIsCutShort) {
    useEngines("#!/bin/sh\n"
               "i=0; while [ $i -lt 5000 ]; do echo \"line $i of a long complaint\" >&2 || break; "
               "i=$((i+1)); done\n"
               "echo 'the last words' >&2\n"
               "exit 1\n");
    TempRoot::writeFile(root.path() / "wine/system.reg", "");
    TempRoot::writeFile(root.driveC() / "APP.EXE", kWindowsProgram);
    win::PROCESS_INFORMATION info;
    EXPECT_FALSE(Start(R"(C:\APP.EXE)", R"(C:\)", info));
    StartedProcess process(info);
    const std::string reason = win::GetLastStartFailureA();
    EXPECT_TRUE(reason.starts_with("Wine could not start it (exit status 1): ...")) << reason;
    EXPECT_LE(reason.size(), 500u) << reason;
    // 64 KB hold some 2,300 of the 5,000 lines; the rest was refused.
    EXPECT_EQ(reason.find("the last words"), std::string::npos) << reason;
    EXPECT_NE(reason.find(" of a long complaint"), std::string::npos) << reason;
}

// A program that goes on running is a start that worked, once the window
// has passed; its output goes nowhere that holds the starter.
TEST_F(EngineTest, EngineStillRunningAfterTheWindowStarted) {
    useEngines("#!/bin/sh\necho 'working' >&2\nexec sleep 60\n");
    TempRoot::writeFile(root.driveC() / "APPS/HELLO.COM", kDosProgram);
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(C:\APPS\HELLO.COM)", R"(C:\APPS)", info));
    StartedProcess process(info);
    EXPECT_EQ(win::GetLastStartFailureA(), "");
    EXPECT_EQ(win::WaitForSingleObject(info.hProcess, 0), win::WAIT_TIMEOUT);
}

} // namespace
