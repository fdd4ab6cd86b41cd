// A program file that a running process was started from is in use: it can
// be neither deleted nor overwritten until the process has ended.

#include "platform/files.h"
#include "tests/support/running_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using InUse = RootTest;

TEST_F(InUse, RunningProgramFileCannotBeDeletedOrReplaced) {
    const fs::path program = root.driveC() / "sleeper.exe";
    fs::copy_file("/bin/sleep", program);
    const std::string original = TempRoot::readFile(program);
    TempRoot::writeFile(root.driveC() / "other.exe", "other");

    RunningProgram running(program);
    ASSERT_TRUE(running.started());
    EXPECT_FALSE(win::DeleteFileA("C:\\SLEEPER.EXE"));
    EXPECT_FALSE(win::CopyFileA("C:\\other.exe", "C:\\sleeper.exe", false));
    EXPECT_FALSE(win::WriteWholeFile("C:\\sleeper.exe", "new"));
    EXPECT_EQ(TempRoot::readFile(program), original);
    // Reading it and copying it elsewhere is fine.
    EXPECT_TRUE(win::CopyFileA("C:\\sleeper.exe", "C:\\copy.exe", true));
    EXPECT_TRUE(win::DeleteFileA("C:\\copy.exe"));

    running.stop();
    EXPECT_TRUE(win::DeleteFileA("C:\\sleeper.exe"));
    EXPECT_FALSE(fs::exists(program));
}

} // namespace
