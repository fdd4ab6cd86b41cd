// Program Manager's settings file: what it writes it reads back, a damaged
// line costs only itself, a root that has gone is not made again, a full
// disk leaves the old file and nothing else, and places are made to fit the
// screen.

#include "platform/progman/window_settings.h"
#include "tests/support/syscall_filter.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <linux/seccomp.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using progman::GroupState;

TEST_F(RootTest, SettingsReadBackAsWritten) {
    progman::WindowSettings settings;
    settings.minimizeOnUse = true;
    settings.window = progman::Placement{10, 20, 640, 480};
    // A name with blanks, digits and brackets and a negative left edge must all survive the trip
    // through text, so the comparison covers the way a group line is split as well as what is
    // saved.
    settings.groups = {{"Skyline Games (1995)", GroupState::Minimized, {5, 6, 300, 200}},
                       {"Tools", GroupState::Maximized, {0, 0, 100, 90}},
                       {"A", GroupState::Normal, {-4, 7, 50, 60}}};
    const fs::path file = root.path() / "progman.ini";
    ASSERT_TRUE(progman::WriteWindowSettings(file, settings));
    EXPECT_EQ(progman::ReadWindowSettings(file), settings);

    // The second save is shorter and goes to the same file, so a group or flag left over from the
    // first contents would break the equality below.
    settings.groups.pop_back();
    settings.minimizeOnUse = false;
    ASSERT_TRUE(progman::WriteWindowSettings(file, settings));
    EXPECT_EQ(progman::ReadWindowSettings(file), settings);
}

TEST_F(RootTest, DamagedSettingsLinesAreSkipped) {
    const fs::path file = root.path() / "progman.ini";
    // Each bad line breaks one rule: a window number that is a word, an unknown state, a width of
    // 0, no name after the four numbers, no known key. The good group comes last, so it is found
    // only if reading goes on after every failure, and it ends in a bare line feed where the
    // others have a carriage return too.
    TempRoot::writeFile(file, "MinimizeOnUse=1\r\n"
                              "Window=1 2 three 4\r\n"
                              "Group=sideways 1 2 3 4 Bad\r\n"
                              "Group=normal 1 2 0 4 Empty\r\n"
                              "Group=minimized 1 2 3 4\r\n"
                              "garbage\n"
                              "Group=normal 1 2 3 4 Good One\n");
    const progman::WindowSettings settings = progman::ReadWindowSettings(file);
    EXPECT_TRUE(settings.minimizeOnUse);
    EXPECT_FALSE(settings.window.has_value());
    EXPECT_EQ(settings.groups, (std::vector<progman::GroupPlacement>{
                                   {"Good One", GroupState::Normal, {1, 2, 3, 4}}}));
}

TEST_F(RootTest, MissingSettingsGiveTheDefaults) {
    EXPECT_EQ(progman::ReadWindowSettings(root.path() / "progman.ini"), progman::WindowSettings{});
}

TEST_F(RootTest, SettingsAreNotWrittenIntoARootThatHasGone) {
    const fs::path gone = root.path() / "gone";
    EXPECT_FALSE(progman::WriteWindowSettings(gone / "progman.ini", progman::WindowSettings{}));
    EXPECT_FALSE(fs::exists(gone));
}

// The order of a directory iterator is unspecified, so the names are sorted before a test compares
// them with a fixed list.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RootTest, SettingsOnAFullDiskLeaveTheOldFileAndNothingElse) {
    const fs::path folder = root.path() / "settings";
    const fs::path file = folder / "progman.ini";
    fs::create_directories(folder);
    progman::WindowSettings old;
    old.window = progman::Placement{1, 2, 300, 200};
    ASSERT_TRUE(progman::WriteWindowSettings(file, old));
    const std::string oldText = TempRoot::readFile(file);

    // In a child whose every write fails as on a full disk; its exit status
    // is 0 when the write was reported as failed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A seccomp filter cannot be taken off again, so it is set in the child and the test
        // process keeps its writes. Files can still be created and renamed there; only putting
        // bytes into them fails. The child leaves through _exit, which skips the exit handlers and
        // buffered output it shares with the parent.
        if (!FilterSystemCalls({SYS_write, SYS_writev, SYS_pwrite64, SYS_pwritev},
                               SECCOMP_RET_ERRNO | ENOSPC))
            _exit(2);
        progman::WindowSettings settings;
        settings.minimizeOnUse = true;
        settings.groups = {{"Games", GroupState::Normal, {5, 6, 300, 200}}};
        _exit(progman::WriteWindowSettings(file, settings) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so a child killed by a signal must
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported as written, 2: no filter";
    EXPECT_EQ(TempRoot::readFile(file), oldText);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"progman.ini"});
}

struct FitCase {
    const char* name;
    progman::Placement place;
    progman::Placement fitted;
};

class FitIntoTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitIntoTest, PlaceLiesWithinTheScreen) {
    // The screen does not start at 0,0, so a fit that forgets the origin gives wrong results. Its
    // right edge is 100 + 1024 = 1124 and its bottom 50 + 768 = 818.
    const progman::Placement screen{100, 50, 1024, 768};
    EXPECT_EQ(progman::FitInto(GetParam().place, screen), GetParam().fitted);
}

// The size is settled first, at least 1 and at most the screen's, and the position then follows
// from it. For the place at 2000,900 sized 300 by 200, the left edge becomes 1124 - 300 = 824 and
// the top 818 - 200 = 618. In the case near the ends of int, left plus width would overflow if
// added as int.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitIntoTest,
    ::testing::Values(
        FitCase{"InsideStaysAsItIs", {200, 100, 640, 480}, {200, 100, 640, 480}},
        FitCase{"WholeScreenStays", {100, 50, 1024, 768}, {100, 50, 1024, 768}},
        FitCase{"HugeIsTheScreen", {0, 0, 32767, 32767}, {100, 50, 1024, 768}},
        FitCase{"NearTheEndsOfInt", {INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {100, 50, 1024, 768}},
        FitCase{"NegativePlaceMovesIn", {-5000, -300, 200, 100}, {100, 50, 200, 100}},
        FitCase{"PastTheRightMovesBack", {2000, 900, 300, 200}, {824, 618, 300, 200}},
        FitCase{"EmptyOrNegativeSizeIsOne", {300, 300, 0, -7}, {300, 300, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
