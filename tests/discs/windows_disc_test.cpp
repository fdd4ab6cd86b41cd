// A Windows program on a CD image runs through Wine from the CD drive: our
// own DISCWIN.EXE, started as D:\DISCWIN.EXE, writes the label and the type
// of the drive it was started from to C:\DISCWIN.TXT.

#include "platform/wine.h"
#include "tests/discs/made_images.h"
#include "tests/processes/hello_programs.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// What DISCWIN.EXE wrote, once it is whole.
std::string RunAndRead(const TempRoot& root) {
    const fs::path written = root.driveC() / "DISCWIN.TXT";
    fs::remove(written);
    const ProgramRun run =
        RunProgram("launcher", {"--run", "Disc", "--windows"}, root.path(), root.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        WaitUntil([&] { return std::ranges::count(TempRoot::readFile(written), '\n') == 2; },
                  std::chrono::seconds(100)));
    return TempRoot::readFile(written);
}

TEST_F(RootTest, WindowsProgramRunsFromTheCdDriveAndSeesItsLabel) {
    for (const std::string& missing : {DiscToolsMissing(), WindowsEngineMissing()})
        if (!missing.empty())
            GTEST_SKIP() << missing;
    if (!fs::exists(HelloProgram("DISCWIN.EXE")))
        GTEST_SKIP() << "DISCWIN.EXE was not built (nasm is missing)";
    const fs::path image = root.path() / "images/windisc.iso";
    MakeIso(image, "WINDISC", {{"DISCWIN.EXE", TempRoot::readFile(HelloProgram("DISCWIN.EXE"))}});
    const std::string checksum = FileChecksum(image);
    ASSERT_EQ(RunProgram("launcher", {"--map-drive", "D", QString::fromStdString(image.string())},
                         root.path(), root.path())
                  .exitCode,
              0);
    ASSERT_EQ(RunProgram("launcher",
                         {"--add", "Disc", "--windows", "--run-file", R"(D:\DISCWIN.EXE)"},
                         root.path(), root.path())
                  .exitCode,
              0);

    const std::string first = RunAndRead(root);
    EXPECT_TRUE(first.starts_with("WINDISC\r\n")) << first;
    // Wine takes a drive's type from its registry when its server starts:
    // from the prefix's next start on, the drive is a CD-ROM drive (5).
    ASSERT_TRUE(win::SettleWinePrefix());
    EXPECT_EQ(RunAndRead(root), "WINDISC\r\n5\r\n");
    EXPECT_EQ(FileChecksum(image), checksum);
}

} // namespace
