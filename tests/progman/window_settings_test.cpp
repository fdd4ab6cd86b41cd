// Program Manager's settings file: what it writes it reads back, a damaged
// line costs only itself, and a root that has gone is not made again.

#include "platform/progman/window_settings.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using progman::GroupState;

TEST_F(RootTest, SettingsReadBackAsWritten) {
    progman::WindowSettings settings;
    settings.minimizeOnUse = true;
    settings.window = progman::Placement{10, 20, 640, 480};
    settings.groups = {{"Skyline Games (1995)", GroupState::Minimized, {5, 6, 300, 200}},
                       {"Tools", GroupState::Maximized, {0, 0, 100, 90}},
                       {"A", GroupState::Normal, {-4, 7, 50, 60}}};
    const fs::path file = root.path() / "progman.ini";
    ASSERT_TRUE(progman::WriteWindowSettings(file, settings));
    EXPECT_EQ(progman::ReadWindowSettings(file), settings);

    settings.groups.pop_back();
    settings.minimizeOnUse = false;
    ASSERT_TRUE(progman::WriteWindowSettings(file, settings));
    EXPECT_EQ(progman::ReadWindowSettings(file), settings);
}

TEST_F(RootTest, DamagedSettingsLinesAreSkipped) {
    const fs::path file = root.path() / "progman.ini";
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

} // namespace
