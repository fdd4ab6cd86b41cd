// Windows paths laid over host paths, both ways.

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Drive C with "Program Files\Skyline", drive D on a folder of the root with
// "GAMES", and C:\WINDOWS\system as the current directory.
class PathTest : public RootTest {
  protected:
    void SetUp() override {
        fs::create_directories(root.driveC() / "Program Files" / "Skyline");
        fs::create_directories(dHost() / "GAMES");
        root.mapDrive('D', dHost());
        ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\WINDOWS\\system"));
    }
    fs::path dHost() const { return root.path() / "d_host"; }
};

struct HostCase {
    const char* windowsPath;
    const char* hostBelowRoot; // nullptr: the path must be refused
};

const HostCase kHostCases[] = {
    {"C:\\Program Files\\Skyline", "drive_c/Program Files/Skyline"},
    {"c:/PROGRAM FILES/skyline", "drive_c/Program Files/Skyline"},
    {"C:\\\\Program Files\\\\\\Skyline\\", "drive_c/Program Files/Skyline"},
    {"C:\\WINDOWS\\..\\..\\..\\Program Files", "drive_c/Program Files"},
    {"C:\\.\\WINDOWS\\.\\system\\..", "drive_c/WINDOWS"},
    {"C:\\", "drive_c"},
    {"\\Program Files", "drive_c/Program Files"},
    {"/", "drive_c"},
    {"..\\Start Menu", "drive_c/WINDOWS/Start Menu"},
    {".", "drive_c/WINDOWS/system"},
    {"new.ini", "drive_c/WINDOWS/system/new.ini"},
    {"C:Programs", "drive_c/WINDOWS/system/Programs"},
    {"c:", "drive_c/WINDOWS/system"},
    {"d:\\games", "d_host/GAMES"},
    {"D:", "d_host"},
    {"D:games\\..\\..", "d_host"},
    // Found folders take the host's spelling, missing ones keep the caller's.
    {"c:\\program files\\New Folder\\SUB", "drive_c/Program Files/New Folder/SUB"},
    {"Q:\\x", nullptr},
    {"\\\\server\\share", nullptr},
    {"//server/share", nullptr},
    {"", nullptr},
    {"1:\\x", nullptr},
    {"C:\\a<b", nullptr},
    {"C:\\a>b", nullptr},
    {"C:\\a:b", nullptr},
    {"C:\\a\"b", nullptr},
    {"C:\\a|b", nullptr},
    {"C:\\a?b", nullptr},
    {"C:\\a*b", nullptr},
    {"C:\\a\x01"
     "b",
     nullptr},
    {"C:\\a\x1F"
     "b\\..",
     nullptr},
};

TEST_F(PathTest, WindowsPathsMapToHostPathsOrAreRefused) {
    for (const HostCase& c : kHostCases) {
        SCOPED_TRACE(c.windowsPath);
        const auto host = win::ToHostPath(c.windowsPath);
        if (c.hostBelowRoot == nullptr)
            EXPECT_EQ(host, std::nullopt);
        else
            EXPECT_EQ(host, root.path() / c.hostBelowRoot);
    }
}

TEST_F(PathTest, FoldsWindows1252LettersWhenLookingUp) {
    struct Case {
        const char* hostName; // UTF-8
        const char* asked;    // Windows-1252
    } const cases[] = {
        {"Caf\xC3\xA9", "CAF\xC9"},   // e acute
        {"\xC5\x93uvre", "\x8CUVRE"}, // oe ligature
        {"\xC5\xA1koda", "\x8AKODA"}, // s caron
        {"\xC3\xBF", "\x9F"},         // y diaeresis
        {"\xC3\xB8ne", "\xD8NE"},     // o stroke
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostName);
        fs::create_directories(root.driveC() / c.hostName);
        EXPECT_EQ(win::ToHostPath(std::string("C:\\") + c.asked), root.driveC() / c.hostName);
    }
    // The multiplication and division signs are no letters: they do not match.
    fs::create_directories(root.driveC() / "a\xC3\xB7");
    EXPECT_EQ(win::ToHostPath("C:\\a\xD7"), root.driveC() / "a\xC3\x97");
}

TEST_F(PathTest, ExactSpellingWinsOverOtherCase) {
    fs::create_directories(root.driveC() / "data");
    fs::create_directories(root.driveC() / "DATA");
    fs::create_directories(root.driveC() / "Data");
    EXPECT_EQ(win::ToHostPath("C:\\Data"), root.driveC() / "Data");
    EXPECT_EQ(win::ToHostPath("C:\\DATA"), root.driveC() / "DATA");
    EXPECT_EQ(win::ToHostPath("C:\\data"), root.driveC() / "data");
    // No exact match: the first in byte order, whatever the folder's order.
    EXPECT_EQ(win::ToHostPath("C:\\daTa"), root.driveC() / "DATA");
}

TEST_F(PathTest, CreatedFolderKeepsSpellingAndIsFoundInAnyCase) {
    ASSERT_TRUE(win::CreateDirectoryA("c:\\apps"));
    ASSERT_TRUE(win::CreateDirectoryA("c:\\apps\\Skyline"));
    EXPECT_TRUE(fs::is_directory(root.driveC() / "apps" / "Skyline"));
    EXPECT_EQ(win::ToHostPath("C:\\APPS\\SKYLINE"), root.driveC() / "apps" / "Skyline");
    EXPECT_TRUE(win::DirectoryExists("C:\\APPS\\SKYLINE"));
}

TEST_F(PathTest, Windows1252NamesAreUtf8OnTheHost) {
    ASSERT_TRUE(win::CreateDirectoryA("C:\\Caf\xE9"));
    ASSERT_TRUE(win::WriteWholeFile("C:\\Caf\xE9\\\x80uro.txt", "x"));
    const fs::path host = root.driveC() / "Caf\xC3\xA9" /
                          "\xE2\x82\xAC"
                          "uro.txt";
    EXPECT_TRUE(fs::is_regular_file(host));
    EXPECT_EQ(win::ToWindowsPath(host), "C:\\Caf\xE9\\\x80uro.txt");
    const auto entries = win::ListDirectoryEntries("C:\\");
    ASSERT_TRUE(entries);
    EXPECT_NE(std::find(entries->begin(), entries->end(), "[Caf\xE9]"), entries->end());
}

struct WindowsCase {
    const char* hostBelowRoot; // relative to the root; absolute when it starts with '/'
    const char* windowsPath;   // nullptr: the root's own Z: path followed by suffix
    const char* suffix;
};

TEST_F(PathTest, HostPathsTakeTheLongestDrive) {
    std::string rootOnZ = "Z:";
    for (const char c : root.path().string())
        rootOnZ += c == '/' ? '\\' : c;
    const WindowsCase cases[] = {
        {"drive_c/WINDOWS", "C:\\WINDOWS", nullptr},
        {"drive_c/WINDOWS/", "C:\\WINDOWS", nullptr},
        {"drive_c/WINDOWS/./system/..", "C:\\WINDOWS", nullptr},
        {"drive_c", "C:\\", nullptr},
        {"d_host/GAMES/x.exe", "D:\\GAMES\\x.exe", nullptr},
        {"/home/me/media", "Z:\\home\\me\\media", nullptr},
        {"/", "Z:\\", nullptr},
        {"", nullptr, ""},
        // Only whole names count: drive_c2 is not below drive_c.
        {"drive_c2/x", nullptr, "\\drive_c2\\x"},
    };
    for (const WindowsCase& c : cases) {
        SCOPED_TRACE(c.hostBelowRoot);
        const fs::path host =
            c.hostBelowRoot[0] == '/' ? fs::path(c.hostBelowRoot) : root.path() / c.hostBelowRoot;
        const std::string expected = c.windowsPath ? c.windowsPath : rootOnZ + c.suffix;
        EXPECT_EQ(win::ToWindowsPath(host), expected);
    }
}

TEST_F(PathTest, HostPathOutsideEveryDriveHasNoWindowsPath) {
    TempRoot::writeFile(root.path() / "drives", "C=drive_c\r\n");
    EXPECT_EQ(win::ToWindowsPath("/home/me"), std::nullopt);
    EXPECT_EQ(win::ToWindowsPath(root.driveC() / "WINDOWS"), "C:\\WINDOWS");
}

// Host folder names that Windows cannot spell: a backslash would read as a
// separator, a line break would end up in the texts the programs write, and
// a character outside Windows-1252 becomes '?'.
const char* const kUnspellableHostNames[] = {
    "inst\\victim", "drive:x", "star*", "line\nbreak", "say\"hi\"", "tab\there", "\xE6\x97\xA5",
};

TEST_F(PathTest, HostNamesWindowsCannotSpellHaveNoWindowsPath) {
    // What the backslash name would otherwise stand for.
    fs::create_directories(root.driveC() / "inst" / "victim");
    for (const char* name : kUnspellableHostNames) {
        SCOPED_TRACE(name);
        const fs::path folder = root.driveC() / name;
        ASSERT_TRUE(fs::create_directories(folder));
        EXPECT_EQ(win::ToWindowsPath(folder), std::nullopt);
        EXPECT_EQ(win::ToWindowsPath(folder / "below.txt"), std::nullopt);

        // Such a folder cannot be the current directory either.
        ASSERT_EQ(chdir(folder.c_str()), 0);
        EXPECT_EQ(win::GetCurrentDirectoryA(255), std::nullopt);
        try {
            win::RequireCurrentDirectory();
            ADD_FAILURE() << "no failure raised";
        } catch (const win::Failure& failure) {
            EXPECT_STREQ(failure.what(),
                         "The current directory has a folder name that Windows cannot spell");
        }
        ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\WINDOWS\\system"));
    }
    // Listings leave them out; the folders that Windows can name stay.
    EXPECT_EQ(win::ListDirectoryEntries("C:\\"),
              (std::vector<std::string>{"[.]", "[..]", "[inst]", "[Program Files]", "[WINDOWS]"}));
}

TEST_F(PathTest, FullPathNameKeepsSpellingAndResolvesDots) {
    struct Case {
        const char* given;
        const char* full; // nullptr: refused
    } const cases[] = {
        {"setup.ini", "C:\\WINDOWS\\system\\setup.ini"},
        {"..\\..\\..\\x", "C:\\x"},
        {"c:\\program files\\.\\a\\..\\b", "c:\\program files\\b"},
        {"\\", "C:\\"},
        {"c:\\", "c:\\"},
        {"c:", "c:\\WINDOWS\\system"},
        {"d:", "d:\\"},
        {"d:..\\tools", "d:\\tools"},
        // Resolving is text only: a drive need not be mapped for it.
        {"q:\\a\\b\\..", "q:\\a"},
        {"C:\\a?", nullptr},
        {"\\\\server\\share", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const auto full = win::GetFullPathNameA(c.given);
        if (c.full == nullptr)
            EXPECT_EQ(full, std::nullopt);
        else
            EXPECT_EQ(full, c.full);
    }
}

} // namespace
