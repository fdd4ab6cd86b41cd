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

class DosBoxTest : public RootTest, public ::testing::WithParamInterface<DosCase> {
  protected:
    void SetUp() override {
        if (const std::string missing = DosEngineMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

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

} // namespace
