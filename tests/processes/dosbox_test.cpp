// Real starts of HELLO.COM, our own small DOS program, in DOSBox run
// headless: the file it writes lands where its DOS path says, on the host.

#include "platform/drives.h"
#include "platform/processes.h"
#include "tests/processes/hello_programs.h"
#include "tests/processes/process_status.h"
#include "tests/processes/started_process.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct DosCase {
    const char* name;
    const char* programFolder; // under drive C's host directory
    const char* directory;     // the start's working directory
    const char* outputFolder;  // where HELLO.TXT is expected, under the root
};

// Named by its case in test listings.
void PrintTo(const DosCase& c, std::ostream* out) {
    *out << c.name;
}

// A test that runs HELLO.COM in the real DOSBox, skipped where it cannot.
template <typename Case>
class RealDosTest : public RootTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        if (const std::string missing = DosEngineMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

using DosBoxTest = RealDosTest<DosCase>;

TEST_P(DosBoxTest, FileLandsWhereItsDosPathSays) {
    const DosCase& c = GetParam();
    // Long names beside each other, listed by the host in its own order.
    for (const char* folder : {"Long Folder One", "Long Folder Two", "longfolder.three"})
        fs::create_directories(root.driveC() / folder);
    fs::create_directories(root.path() / "disk d/SAVES");
    root.mapDrive('D', root.path() / "disk d");
    CopyHelloProgram("HELLO.COM", root.driveC() / c.programFolder);
    const fs::path program = root.driveC() / c.programFolder / "HELLO.COM";

    const std::string commandLine = *win::ToWindowsPath(program) + " one  \"two three\" 50% %PATH%";
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(commandLine, c.directory, info));
    StartedProcess process(info);
    // DOSBox ends with the program.
    ASSERT_TRUE(WaitUntil([&] { return !IsRunning(process.pid()); }));
    const fs::path written = root.path() / c.outputFolder / "HELLO.TXT";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(TempRoot::readFile(written), "Hello from DOS\r\n one  \"two three\" 50% %PATH%\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DosBoxTest,
    ::testing::Values(
        DosCase{"InTheProgramsFolder", "GAMES/HELLO", R"(C:\GAMES\HELLO\)", "drive_c/GAMES/HELLO"},
        DosCase{"OnAnotherDrive", "GAMES/HELLO", R"(d:\saves)", "disk d/SAVES"},
        DosCase{"InDriveRoot", "HELLO", R"(C:\)", "drive_c"},
        DosCase{"InLongFolders", "Long Folder Two/Program Folder",
                R"(C:\Long Folder Two\Program Folder)", "drive_c/Long Folder Two/Program Folder"},
        DosCase{"InLongFolderWithExtension", "longfolder.three", R"(C:\longfolder.three)",
                "drive_c/longfolder.three"}),
    [](const auto& info) { return std::string(info.param.name); });

// Folders whose names DOSBox's shell would read as syntax, alias to another
// folder, or cannot reach by "cd". HELLO.COM lies only in the folder meant
// and the others stand beside it as decoys: a start either runs that program
// in the folder meant, or fails.
struct FolderNameCase {
    const char* name;
    std::vector<const char*> decoys; // empty folders beside, under drive C
    const char* programFolder;       // under drive C
    const char* programName;
    const char* workFolder; // under drive C
    bool runs;
};

// Named by its case in test listings.
void PrintTo(const FolderNameCase& c, std::ostream* out) {
    *out << c.name;
}

using DosFolderNameTest = RealDosTest<FolderNameCase>;

TEST_P(DosFolderNameTest, RunsTheProgramMeantOrFails) {
    const FolderNameCase& c = GetParam();
    for (const char* decoy : c.decoys)
        fs::create_directories(root.driveC() / decoy);
    const fs::path programFolder = root.driveC() / c.programFolder;
    fs::create_directories(programFolder);
    fs::copy_file(HelloProgram("HELLO.COM"), programFolder / c.programName);
    const fs::path workFolder = root.driveC() / c.workFolder;
    fs::create_directories(workFolder);

    const std::string commandLine = *win::ToWindowsPath(programFolder / c.programName) + " x";
    win::PROCESS_INFORMATION info;
    const bool started = Start(commandLine, *win::ToWindowsPath(workFolder), info);
    StartedProcess process(info);
    ASSERT_EQ(started, c.runs);
    if (!c.runs)
        return;
    ASSERT_TRUE(WaitUntil([&] { return !IsRunning(process.pid()); }));
    EXPECT_EQ(TempRoot::readFile(workFolder / "HELLO.TXT"), "Hello from DOS\r\n x\r\n");
    for (const auto& entry : fs::recursive_directory_iterator(root.driveC())) {
        if (entry.path().filename() == "HELLO.TXT") {
            EXPECT_EQ(entry.path(), workFolder / "HELLO.TXT");
        }
    }
}

// A path of 71 characters on DOS, over what its "cd" takes.
constexpr const char* kDeepFolder =
    "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/HHHHH";

INSTANTIATE_TEST_SUITE_P(
    Names, DosFolderNameTest,
    ::testing::Values(
        FolderNameCase{"Percent", {"100"}, "100%", "HELLO.COM", "100%", true},
        FolderNameCase{"RealAliasBesideLongName",
                       {"Long Folder C"},
                       "LONGFO~1",
                       "HELLO.COM",
                       "LONGFO~1",
                       true},
        FolderNameCase{"LongNameBesideRealAlias",
                       {"LONGFO~1"},
                       "Long Folder C",
                       "HELLO.COM",
                       "Long Folder C",
                       true},
        FolderNameCase{"Semicolon", {"GA"}, "GA;ME", "HELLO.COM", "GA;ME", true},
        FolderNameCase{"Equals", {"A"}, "A=B", "HELLO.COM", "A=B", true},
        FolderNameCase{"Comma", {"A"}, "A,B", "HELLO.COM", "A,B", true},
        FolderNameCase{"CaseTwins", {"ABC"}, "abc", "HELLO.COM", "abc", true},
        FolderNameCase{"LetterBeyondAscii", {}, "Caf\xc3\xa9", "HELLO.COM", "Caf\xc3\xa9", true},
        FolderNameCase{"TooLongForDos", {}, kDeepFolder, "HELLO.COM", kDeepFolder, true},
        FolderNameCase{"OddProgramFolderElsewhere", {"GA"}, "GA;ME", "HELLO.COM", "WORK", true},
        FolderNameCase{"OddWorkFolderBesideProgram", {"GA"}, "GAMES", "HELLO.COM", "GA;ME", true},
        FolderNameCase{"OddProgramName", {}, "GAMES", "GA;ME.COM", "GAMES", false},
        FolderNameCase{"PercentInProgramName", {}, "GAMES", "50%.COM", "GAMES", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
