// The current directory, each drive's own current directory, and the
// Windows directory.

#include "platform/drives.h"
#include "platform/failure.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Changes the current directory through Windows paths and checks the result both as a Windows path
// and as the host's working directory. Drive C comes with the root, and SetUp maps D to a second
// host folder so that two drives can each remember a directory. The last tests cover results that
// must fit a buffer, where the call gives nothing and the Require variant throws a Failure.
class CurrentDirectory : public RootTest {
  protected:
    void SetUp() override {
        fs::create_directories(dHost() / "GAMES" / "Skyline");
        root.mapDrive('D', dHost());
    }
    fs::path dHost() const { return root.path() / "d_host"; }
};

TEST_F(CurrentDirectory, IsTheWorkingDirectoryOnItsDrive) {
    // The test starts in the root folder, which lies outside drive C, so it is named through Z,
    // the drive for the whole host tree: /tmp/r would read Z:\tmp\r.
    std::string rootOnZ = "Z:";
    for (const char c : root.path().string())
        rootOnZ += c == '/' ? '\\' : c;
    EXPECT_EQ(win::GetCurrentDirectoryA(255), rootOnZ);

    // The path matches whatever its case, and the directory is then reported in its spelling on
    // disk, "system".
    ASSERT_TRUE(win::SetCurrentDirectoryA("c:\\windows\\SYSTEM"));
    EXPECT_EQ(fs::current_path(), root.driveC() / "WINDOWS" / "system");
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\WINDOWS\\system");

    // A lone backslash means the root of the current drive, and a root keeps its final backslash.
    ASSERT_TRUE(win::SetCurrentDirectoryA("\\"));
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\");
    EXPECT_EQ(win::RequireCurrentDirectory(), "C:\\");
}

TEST_F(CurrentDirectory, EveryDriveKeepsItsOwn) {
    ASSERT_TRUE(win::SetCurrentDirectoryA("D:\\GAMES\\Skyline"));
    ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\WINDOWS"));
    EXPECT_EQ(win::GetDriveCurrentDirectory('D'), "D:\\GAMES\\Skyline");
    EXPECT_EQ(win::GetDriveCurrentDirectory('d'), "D:\\GAMES\\Skyline");
    EXPECT_EQ(win::GetDriveCurrentDirectory('C'), "C:\\WINDOWS");
    // A drive that was never given a directory answers with its root.
    EXPECT_EQ(win::GetDriveCurrentDirectory('E'), "E:\\");
    // A drive-relative path starts from that drive's own directory.
    EXPECT_EQ(win::ToHostPath("D:x.ini"), dHost() / "GAMES" / "Skyline" / "x.ini");
    // One step up from D:\GAMES\Skyline gives D:\GAMES, then tools is added; the drive letter
    // keeps the caller's case.
    EXPECT_EQ(win::GetFullPathNameA("d:..\\tools"), "d:\\GAMES\\tools");

    // A bare drive name returns to the directory remembered for that drive, not to its root.
    ASSERT_TRUE(win::SetCurrentDirectoryA("D:"));
    EXPECT_EQ(fs::current_path(), dHost() / "GAMES" / "Skyline");
    EXPECT_EQ(win::GetDriveCurrentDirectory('C'), "C:\\WINDOWS");
}

TEST_F(CurrentDirectory, FailedChangeKeepsEverything) {
    ASSERT_TRUE(win::SetCurrentDirectoryA("D:\\GAMES"));
    TempRoot::writeFile(root.driveC() / "file.txt", "x");
    for (const char* target : {"C:\\missing", "C:\\file.txt", "Q:\\", "C:\\bad|name", ""}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(win::SetCurrentDirectoryA(target));
        EXPECT_EQ(win::GetCurrentDirectoryA(255), "D:\\GAMES");
        // C was never entered, so a failed change to a path on C must leave its remembered
        // directory at the root.
        EXPECT_EQ(win::GetDriveCurrentDirectory('C'), "C:\\");
    }
}

TEST_F(CurrentDirectory, MustFitTheBuffer) {
    // "C:\" and one folder name: paths of 254 and 255 characters.
    for (const std::size_t length : {std::size_t{254}, std::size_t{255}}) {
        SCOPED_TRACE(length);
        // "C:\" takes three characters, so the names are 251 and 252 long.
        const std::string name(length - 3, 'a');
        fs::create_directories(root.driveC() / name);
        ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\" + name));
        // The buffer must also hold the closing zero: 254 characters need exactly 255 bytes, while
        // 255 need 256.
        const bool fits = length < 255;
        EXPECT_EQ(win::GetCurrentDirectoryA(255).has_value(), fits);
        EXPECT_EQ(win::GetCurrentDirectoryA(length + 1), "C:\\" + name);
        if (fits) {
            EXPECT_EQ(win::RequireCurrentDirectory(), "C:\\" + name);
        } else {
            try {
                win::RequireCurrentDirectory();
                ADD_FAILURE() << "no failure raised";
            } catch (const win::Failure& failure) {
                EXPECT_STREQ(failure.what(), "The current directory is 255 characters or longer");
            }
        }
    }
}

TEST_F(CurrentDirectory, OutsideEveryDriveIsNoCurrentDirectory) {
    // Rewriting the drive table leaves only C mapped, so the working directory no longer belongs
    // to a drive and relative paths have no starting point.
    TempRoot::writeFile(root.path() / "drives", "C=drive_c\r\n");
    EXPECT_EQ(win::GetCurrentDirectoryA(255), std::nullopt);
    EXPECT_THROW(win::RequireCurrentDirectory(), win::Failure);
    EXPECT_EQ(win::ToHostPath("relative.ini"), std::nullopt);
    // An absolute path still works, and makes drive C current.
    ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\WINDOWS"));
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\WINDOWS");
}

TEST(WindowsDirectory, IsCWindowsWhenItFits) {
    EXPECT_EQ(win::GetWindowsDirectoryA(144), "C:\\WINDOWS");
    // "C:\WINDOWS" has 10 characters and needs 11 bytes with its closing zero, so 11 is the
    // smallest size that works.
    EXPECT_EQ(win::GetWindowsDirectoryA(11), "C:\\WINDOWS");
    EXPECT_EQ(win::GetWindowsDirectoryA(10), std::nullopt);
    EXPECT_EQ(win::RequireWindowsDirectory(), "C:\\WINDOWS");
    try {
        win::RequireWindowsDirectory(10);
        ADD_FAILURE() << "no failure raised";
    } catch (const win::Failure& failure) {
        EXPECT_STREQ(failure.what(), "The Windows directory is 10 characters or longer");
    }
}

} // namespace
