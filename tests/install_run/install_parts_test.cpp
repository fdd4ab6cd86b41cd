// The install run's small parts: the '_' name mapping, forcing a directory
// and the bounded wait for the main program file.

#include "installer/logic/file_wait.h"
#include "installer/logic/force_directory.h"
#include "installer/logic/name_mapping.h"
#include "platform/files.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace {

// Tests three small helpers of the install run one at a time, without a script or media. The name
// mapping is a plain table of input and result. The other tests work on real directories of a
// temporary root, where a C: path shows up on the host under drive_c, so results are checked there
// by host path. The wait tests steer time through the callback that WaitForFile calls while it
// polls.
struct Mapping {
    const char* line;
    const char* name;
};

TEST(MapFileName, RestoresTheLastLetterOfUnderscoreNames) {
    // A final '_' becomes 'e' after X and 'l' after L, which is why NOTES.TX_ gives notes.txe and
    // not notes.txt. Only a name with that underscore is lowercased; the others keep their case,
    // and a blank behind the underscore is enough to leave the name alone.
    const Mapping cases[] = {
        {"PLAY.EX_", "play.exe"},
        {"SOUND.DL_", "sound.dll"},
        {"NOTES.TX_", "notes.txe"},
        {"HELP.HL_", "help.hll"},
        {"RUN.EX_", "run.exe"},
        {"X_", "xe"},
        {"L_", "ll"},
        {"_", ""},
        {"Sub\\Game.Ex_", "sub\\game.exe"},
        {"\xC9T\xC9.TX_", "\xC9t\xC9.txe"}, // only A to Z change
        {"PLAY.EXE", "PLAY.EXE"},
        {"play_x", "play_x"},
        {"", ""},
        {"NAME_ ", "NAME_ "},
    };
    for (const Mapping& c : cases)
        EXPECT_EQ(MapFileName(c.line), c.name) << c.line;
}

struct Forcing {
    const char* name;
    const char* path;
    std::vector<const char*> made;   // host paths under the root
    std::vector<const char*> absent; // host paths under the root

    // GoogleTest finds this through the argument's type and prints the case's name in place of the
    // struct's raw bytes.
    friend void PrintTo(const Forcing& c, std::ostream* out) { *out << c.name; }
};

class ForceDirectoriesTest : public RootTest, public ::testing::WithParamInterface<Forcing> {};

TEST_P(ForceDirectoriesTest, MakesEveryMissingLevel) {
    const Forcing& c = GetParam();
    ForceDirectories(c.path);
    for (const char* made : c.made)
        EXPECT_TRUE(std::filesystem::is_directory(root.path() / made)) << made;
    // Tests for existence of any kind, so a plain file left under that name would fail as well.
    for (const char* absent : c.absent)
        EXPECT_FALSE(std::filesystem::exists(root.path() / absent)) << absent;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ForceDirectoriesTest,
    ::testing::Values(
        Forcing{"ThreeLevels",
                "c:\\program files\\Skyline\\Data",
                {"drive_c/program files", "drive_c/program files/Skyline",
                 "drive_c/program files/Skyline/Data"},
                {}},
        Forcing{"TrailingBackslash", "c:\\Games\\Skyline\\", {"drive_c/Games/Skyline"}, {}},
        Forcing{"BelowAnExistingOne", "C:\\WINDOWS\\New", {"drive_c/WINDOWS/New"}, {}},
        // Nothing to make, and no endless climb on a text that is its own
        // parent.
        Forcing{"BareDrive", "c:", {}, {}}, Forcing{"Empty", "", {}, {}},
        Forcing{"OwnParent", "abc:", {}, {"abc:"}},
        Forcing{"UnmappedDrive", "q:\\Skyline", {}, {"Skyline", "drive_c/Skyline"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, WaitForFileEndsWhenTheFileAppears) {
    int polls = 0;
    const bool found =
        WaitForFile("C:\\late.exe", std::chrono::seconds(10), std::chrono::milliseconds(5), [&] {
            // The file appears during the third poll. The exact count below shows that the wait
            // looks again before polling a fourth time.
            if (++polls == 3)
                TempRoot::writeFile(root.driveC() / "late.exe", "x");
        });
    EXPECT_TRUE(found);
    EXPECT_EQ(polls, 3);
}

TEST_F(RootTest, WaitForFileGivesUpAndIgnoresADirectory) {
    // The path exists from the start, so a wait that only asked for existence would return true at
    // once.
    std::filesystem::create_directories(root.driveC() / "folder.exe");
    int polls = 0;
    EXPECT_FALSE(WaitForFile("C:\\folder.exe", std::chrono::milliseconds(100),
                             std::chrono::milliseconds(10), [&] { ++polls; }));
    // How many 10 ms steps fit into 100 ms depends on scheduling, so only the lower bound is
    // fixed.
    EXPECT_GE(polls, 1);
}

} // namespace
