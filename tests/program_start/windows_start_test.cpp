// Windows programs of each width started through the launcher from a shell,
// as a user starts them: a 32-bit set-up program built by makensis, our own
// 16-bit HELLO16.EXE (nasm), and 32-bit and 64-bit set-ups built by makensis
// run as an entry's Setup, which must leave no menu entries of Wine's in the
// desktop's menu folders. Where this machine cannot run 32-bit programs, the
// 32-bit and 16-bit cases check the launcher's failure message and exit
// status instead; each case says in its output which it checked.

#include "platform/i386_probe.h"
#include "tests/processes/hello_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSetupScript =
    fs::path(VANTOREL_SOURCE_DIR) / "tests/program_start/media/hello_setup.nsi";

std::optional<fs::path> FindInPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::string_view folder = rest.substr(0, rest.find(':'));
        if (!folder.empty() && ::access((fs::path(folder) / name).c_str(), X_OK) == 0)
            return fs::path(folder) / name;
        rest.remove_prefix(std::min(rest.size(), folder.size() + 1));
    }
    return std::nullopt;
}

class WindowsStartTest : public RootTest {
  protected:
    // Why the tests cannot run here, or empty.
    static std::string Missing() {
        if (std::string missing = WindowsEngineMissing(); !missing.empty())
            return missing;
        if (!FindInPath("makensis"))
            return "makensis is not installed (sudo apt install nsis)";
        return {};
    }

    // Builds hello_setup.nsi into a folder under drive C, for 64-bit
    // Windows or 32-bit.
    void BuildSetup(const fs::path& file, bool amd64) const {
        fs::create_directories(file.parent_path());
        QStringList arguments{"-V2", QString::fromStdString("-DOUTFILE=" + file.string())};
        if (amd64)
            arguments << "-DAMD64";
        arguments << QString::fromStdString(kSetupScript.string());
        const ProgramRun run =
            RunProgram(*FindInPath("makensis"), arguments, root.path(), root.path());
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        ASSERT_TRUE(fs::is_regular_file(file));
    }

    // The catalogue of one Windows entry.
    void WriteEntry(const std::string& name, const std::string& run,
                    const std::string& setup) const {
        TempRoot::writeFile(root.driveC() / "WINDOWS/games.ini",
                            name + "+\r\n" + run + "\r\n" + setup + "\r\n \r\n");
    }

    ProgramRun Launcher(const QStringList& arguments) const {
        return RunProgram("launcher", arguments, root.path(), root.path());
    }

    // What a start of a 32-bit or 16-bit program says on a machine whose
    // kernel refuses 32-bit programs for the reason given.
    static std::string KernelRefusal(const std::string& why) {
        return "this machine cannot run 32-bit Windows programs: its kernel does not run 32-bit "
               "programs (" +
               why +
               "); a kernel with 32-bit support (IA32 emulation) is needed, and then Wine's "
               "32-bit part: " +
               kInstall32BitWine;
    }

    // Says in the test's output and its record which way a case was checked,
    // so that a case never passes unseen.
    static void Note(const char* name, const std::string& checked) {
        ::testing::Test::RecordProperty("checked", checked);
        std::cout << "[   NOTE   ] " << name << ": " << checked << std::endl;
    }

    static constexpr const char* kInstall32BitWine =
        "sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install "
        "wine32:i386";
};

struct WidthCase {
    const char* name;
    const char* entry;
    const char* folder;  // under drive C
    const char* program; // its file there
    bool nsis;           // built by makensis, else one of our hello programs
    const char* greeting;
};

// Named by its case in test listings.
void PrintTo(const WidthCase& c, std::ostream* out) {
    *out << c.name;
}

class WidthTest : public WindowsStartTest, public ::testing::WithParamInterface<WidthCase> {
  protected:
    // Puts the case's program under drive C and makes it the catalogue's
    // one entry; gives its RUN line.
    std::string PutEntry() const {
        const WidthCase& c = GetParam();
        const fs::path folder = root.driveC() / c.folder;
        if (c.nsis)
            BuildSetup(folder / c.program, false);
        else
            CopyHelloProgram(c.program, folder);
        std::string run = std::string("C:\\") + c.folder + "\\" + c.program + " -level 2";
        std::ranges::replace(run, '/', '\\');
        WriteEntry(c.entry, run, "none");
        return run;
    }
};

TEST_P(WidthTest, RunsWhereTheMachineCanAndSaysWhyWhereItCannot) {
    const WidthCase& c = GetParam();
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::string run = PutEntry();

    const ProgramRun launcher = Launcher({"--run", c.entry});
    ASSERT_TRUE(launcher.finished);
    const std::string& why = win::Why32BitProgramsCannotRun();
    if (!why.empty()) {
        EXPECT_EQ(launcher.exitCode, 1);
        EXPECT_EQ(launcher.err, "The entry " + std::string(c.entry) + ": " + run +
                                    " could not be started: " + KernelRefusal(why) + ".\n");
        EXPECT_EQ(launcher.out, "");
        Note(c.name, "this machine cannot run 32-bit programs (" + why +
                         "): checked the launcher's failure message and exit status instead "
                         "of a run");
        return;
    }
    EXPECT_EQ(launcher.exitCode, 0) << launcher.err;
    const auto written = WaitForHelloFile(root.driveC() / c.folder);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->starts_with(c.greeting)) << *written;
    EXPECT_NE(written->find("-level 2"), std::string::npos) << *written;
    Note(c.name, "this machine runs 32-bit programs: ran the program and read what it wrote");
}

// An engine laid out as Debian's Wine is, with its 64-bit loader but without
// the 32-bit one (wine32 not installed): a 32-bit or 16-bit program is not
// handed to the 64-bit loader, and the start says what to install. The
// loaders here are scripts that would end well, so a start made anyway
// would show as a success.
TEST_P(WidthTest, WithoutWinesThirtyTwoBitPartSaysWhatToInstall) {
    const WidthCase& c = GetParam();
    if (c.nsis && !FindInPath("makensis"))
        GTEST_SKIP() << "makensis is not installed (sudo apt install nsis)";
    if (!c.nsis && !fs::exists(HelloProgram(c.program)))
        GTEST_SKIP() << c.program << " was not built (nasm is missing)";
    const std::string run = PutEntry();
    const fs::path engine = root.path() / "engine";
    for (const char* loader : {"bin/wine", "lib/wine/wine64"}) {
        TempRoot::writeFile(engine / loader, "#!/bin/sh\nexit 0\n");
        fs::permissions(engine / loader, fs::perms::owner_all);
    }
    TempRoot::writeFile(root.path() / "runners",
                        "DOS=dosbox\r\nWINDOWS=" + (engine / "bin/wine").string() + "\r\n");

    const ProgramRun launcher = Launcher({"--run", c.entry});
    ASSERT_TRUE(launcher.finished);
    const std::string& why = win::Why32BitProgramsCannotRun();
    const std::string reason =
        why.empty() ? std::string("32-bit and 16-bit Windows programs need Wine's 32-bit part, "
                                  "which is not installed: ") +
                          kInstall32BitWine
                    : KernelRefusal(why);
    EXPECT_EQ(launcher.exitCode, 1);
    EXPECT_EQ(launcher.err, "The entry " + std::string(c.entry) + ": " + run +
                                " could not be started: " + reason + ".\n");
    EXPECT_EQ(launcher.out, "");
    Note(c.name, why.empty() ? "checked the message of a Wine without its 32-bit part"
                             : "this machine cannot run 32-bit programs (" + why +
                                   "): checked that message, which comes first");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WidthTest,
    ::testing::Values(WidthCase{"Win32", "Hello32", "APPS/HELLO32", "SETUP32.EXE", true,
                                "Hello from the set-up\r\n"},
                      WidthCase{"Win16", "Hello16", "APPS/HELLO16", "HELLO16.EXE", false,
                                "Hello from Windows 3.1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The files under a folder whose names begin with "wine", at any depth.
std::vector<fs::path> WineEntriesUnder(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->path().filename().string().starts_with("wine") ||
            it->path().filename().string().starts_with("x-wine"))
            found.push_back(it->path());
    return found;
}

struct SetupCase {
    const char* name;
    bool amd64;               // built for 64-bit Windows, else for 32-bit
    const char* programFiles; // where Wine's Windows puts its programs, under drive C
};

// Named by its case in test listings.
void PrintTo(const SetupCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupWidthTest : public WindowsStartTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupWidthTest, InstallerAsSetupInstallsAndLeavesTheMenuAlone) {
    const SetupCase& c = GetParam();
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::string entry = std::string("Hello") + c.name;
    const fs::path folder = root.driveC() / "APPS" / entry;
    BuildSetup(folder / "SETUP.EXE", c.amd64);
    const std::string setup = "C:\\APPS\\" + entry + "\\SETUP.EXE -level 2";
    WriteEntry(entry, "none", setup);
    const fs::path data = std::getenv("XDG_DATA_HOME");
    const fs::path config = std::getenv("XDG_CONFIG_HOME");

    const ProgramRun launcher = Launcher({"--setup", QString::fromStdString(entry)});
    ASSERT_TRUE(launcher.finished);
    const std::string& why = win::Why32BitProgramsCannotRun();
    if (!c.amd64 && !why.empty()) {
        EXPECT_EQ(launcher.exitCode, 1);
        EXPECT_EQ(launcher.err, "The entry " + entry + ": " + setup +
                                    " could not be started: " + KernelRefusal(why) + ".\n");
        EXPECT_EQ(launcher.out, "");
        EXPECT_EQ(WineEntriesUnder(data), std::vector<fs::path>{});
        Note(c.name, "this machine cannot run 32-bit programs (" + why +
                         "): checked the launcher's failure message and exit status instead "
                         "of an install");
        return;
    }
    EXPECT_EQ(launcher.exitCode, 0) << launcher.err;
    EXPECT_EQ(launcher.out, "Started the setup of " + entry + ": " + setup + "\n");
    const auto written = WaitForHelloFile(folder);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->starts_with("Hello from the set-up\r\n")) << *written;
    ASSERT_TRUE(
        WaitUntil([&] { return fs::exists(root.driveC() / c.programFiles / "Hello/README.TXT"); },
                  std::chrono::seconds(60)));
    // The set-up saved a shortcut in the Start Menu, which Wine's menu
    // builder would mirror into the desktop's menu.
    fs::path shortcut;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const auto& file : fs::recursive_directory_iterator(root.driveC() / "users"))
                if (file.path().filename() == "Read me.lnk")
                    shortcut = file.path();
            return !shortcut.empty();
        },
        std::chrono::seconds(60)));
    // Wine is done once its server for the prefix has ended.
    QProcess wait;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", QString::fromStdString((root.path() / "wine").string()));
    wait.setProcessEnvironment(environment);
    wait.start("wineserver", {"-w"});
    EXPECT_TRUE(wait.waitForFinished(100000));

    EXPECT_FALSE(fs::exists(data / "applications/wine"));
    EXPECT_EQ(WineEntriesUnder(data), std::vector<fs::path>{});
    EXPECT_EQ(WineEntriesUnder(config), std::vector<fs::path>{});
    Note(c.name, "installed, and Wine left no menu entries");
}

INSTANTIATE_TEST_SUITE_P(Windows, SetupWidthTest,
                         ::testing::Values(SetupCase{"Win64", true, "Program Files"},
                                           SetupCase{"Win32", false, "Program Files (x86)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets a variable for the rest of a test and gives it back afterwards.
class ChangedVariable {
  public:
    ChangedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~ChangedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ChangedVariable(const ChangedVariable&) = delete;
    ChangedVariable& operator=(const ChangedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct FailureCase {
    const char* name;
    const char* run;     // the entry's RUN file
    const char* file;    // a file put under drive C first, or null
    const char* bytes;   // its bytes: "HELLOWIN.EXE:N" is that program's first N bytes
    const char* runners; // the runners file, or null for the defaults
    const char* path;    // PATH for the launcher, or null for the test's own
    const char* reason;  // $R: the root's folder
};

// Named by its case in test listings.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StartFailureTest : public WindowsStartTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailureTest, ExitsWithOneAndSaysWhy) {
    const FailureCase& c = GetParam();
    if (c.file) {
        std::string bytes = c.bytes;
        if (bytes.starts_with("HELLOWIN.EXE:")) {
            ASSERT_TRUE(fs::exists(HelloProgram("HELLOWIN.EXE"))) << "nasm is missing";
            bytes = TempRoot::readFile(HelloProgram("HELLOWIN.EXE"))
                        .substr(0, std::stoul(bytes.substr(13)));
        }
        TempRoot::writeFile(root.driveC() / c.file, bytes);
    }
    if (c.runners)
        TempRoot::writeFile(root.path() / "runners", c.runners);
    std::optional<ChangedVariable> path;
    if (c.path)
        path.emplace("PATH", c.path);
    WriteEntry("Broken", c.run, "none");

    const ProgramRun launcher = Launcher({"--run", "Broken"});
    ASSERT_TRUE(launcher.finished);
    EXPECT_EQ(launcher.exitCode, 1);
    std::string reason = c.reason;
    for (std::size_t at; (at = reason.find("$R")) != std::string::npos;)
        reason.replace(at, 2, root.path().string());
    EXPECT_EQ(launcher.err, "The entry Broken: " + std::string(c.run) +
                                " could not be started: " + reason + ".\n");
    EXPECT_EQ(launcher.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, StartFailureTest,
    ::testing::Values(
        FailureCase{"MissingProgram", R"(C:\APPS\GONE.EXE /x)", nullptr, nullptr, nullptr, nullptr,
                    R"(C:\APPS\GONE.EXE does not exist)"},
        FailureCase{"DriveNotMapped", R"(Q:\GAMES\DOOM.EXE)", nullptr, nullptr, nullptr, nullptr,
                    "drive Q: is not mapped: map it to a folder with a line such as "
                    "Q=/home/me/dos in $R/drives"},
        FailureCase{"NotAProgram", R"(C:\APPS\README.EXE)", "APPS/README.EXE", "just text\r\n",
                    nullptr, nullptr,
                    "it is not a program: neither a DOS, Windows or host program nor a batch "
                    "file (its file may be damaged)"},
        FailureCase{"WindowsProgramCutShort", R"(C:\APPS\CUT.EXE)", "APPS/CUT.EXE",
                    "HELLOWIN.EXE:80", nullptr, nullptr,
                    "it is a Windows program for another processor than Intel's, or its file is "
                    "damaged"},
        FailureCase{"WineNotInPath", R"(C:\APPS\HELLOWIN.EXE)", "APPS/HELLOWIN.EXE",
                    "HELLOWIN.EXE:4096", nullptr, "/nonexistent",
                    "Wine is not installed (\"wine\" is not found in PATH): sudo apt install "
                    "wine, or name another engine in $R/runners"},
        FailureCase{"WineEngineNowhere", R"(C:\APPS\HELLOWIN.EXE)", "APPS/HELLOWIN.EXE",
                    "HELLOWIN.EXE:4096", "DOS=dosbox\r\nWINDOWS=/nonexistent/wine\r\n", nullptr,
                    "the engine /nonexistent/wine that $R/runners names for WINDOWS programs is "
                    "not there or cannot be run: correct that line, or install Wine (sudo apt "
                    "install wine) and name it there as wine"},
        FailureCase{"DosBoxNotInPath", R"(C:\GAMES\HELLO.COM)", "GAMES/HELLO.COM",
                    "\xb4\x4c\xcd\x21", nullptr, "/nonexistent",
                    "DOSBox is not installed (\"dosbox\" is not found in PATH): sudo apt install "
                    "dosbox, or name another engine in $R/runners"}),
    [](const auto& info) { return std::string(info.param.name); });

// A program whose headers are whole but whose body is cut off: Wine itself
// gives up on it at once, and the launcher passes on what Wine said.
TEST_F(WindowsStartTest, WinesOwnReasonReachesTheUser) {
    if (const std::string missing = WindowsEngineMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::string program = TempRoot::readFile(HelloProgram("HELLOWIN.EXE"));
    TempRoot::writeFile(root.driveC() / "APPS/BROKEN.EXE", program.substr(0, 0x180));
    WriteEntry("Broken", R"(C:\APPS\BROKEN.EXE)", "none");

    const ProgramRun launcher = Launcher({"--run", "Broken"});
    ASSERT_TRUE(launcher.finished);
    EXPECT_EQ(launcher.exitCode, 1);
    EXPECT_TRUE(launcher.err.starts_with("The entry Broken: C:\\APPS\\BROKEN.EXE could not be "
                                         "started: Wine could not start it (exit status 1): "))
        << launcher.err;
    EXPECT_NE(launcher.err.find("Application could not be started"), std::string::npos)
        << launcher.err;
    // Wine ends its words with a full stop; the message has one all the same.
    EXPECT_TRUE(launcher.err.ends_with(".\n")) << launcher.err;
    EXPECT_FALSE(launcher.err.ends_with("..\n")) << launcher.err;
}

// The kind of each entry's program in the launcher's list, as the start
// tells it from the file: programs made by nasm and makensis.
TEST_F(WindowsStartTest, ListShowsTheKindOfEachProgram) {
    if (!FindInPath("makensis"))
        GTEST_SKIP() << "makensis is not installed (sudo apt install nsis)";
    for (const char* name : {"HELLO.COM", "HELLO16.EXE", "HELLOWIN.EXE"}) {
        ASSERT_TRUE(fs::exists(HelloProgram(name))) << name << " was not built (nasm is missing)";
        CopyHelloProgram(name, root.driveC() / "APPS");
    }
    BuildSetup(root.driveC() / "APPS/SETUP32.EXE", false);
    TempRoot::writeFile(root.driveC() / "APPS/TEXT.EXE", "just text\r\n");
    TempRoot::writeFile(root.driveC() / "WINDOWS/games.ini",
                        "A\r\nC:\\APPS\\HELLO.COM /x\r\nnone\r\n \r\n"
                        "B+\r\nC:\\APPS\\HELLO16.EXE\r\nnone\r\n \r\n"
                        "C+\r\nC:\\APPS\\SETUP32.EXE /S\r\nnone\r\n \r\n"
                        "D+\r\nC:\\APPS\\HELLOWIN.EXE\r\nnone\r\n \r\n"
                        "E+\r\nC:\\APPS\\TEXT.EXE\r\nnone\r\n \r\n"
                        "F\r\nC:\\APPS\\GONE.EXE\r\nnone\r\n \r\n");
    const ProgramRun list = Launcher({"--list", "--json"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    std::vector<std::string> kinds;
    for (std::size_t at = 0; (at = list.out.find("\"program\": \"", at)) != std::string::npos;) {
        at += 12;
        kinds.push_back(list.out.substr(at, list.out.find('"', at) - at));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"DOS", "16-bit Windows", "32-bit Windows",
                                               "64-bit Windows", "unknown", "missing"}))
        << list.out;
}

} // namespace
