// The window programs without a display: each says that it needs a desktop
// and which of its forms works without one, and ends with 1, instead of
// Qt's abort. Program Manager, asked to start an item, says why it cannot
// on standard error and ends, instead of waiting on a box no one can see.

#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace {

struct WithoutDisplayCase {
    const char* name;
    const char* program;
    QStringList arguments;
    std::vector<std::string> errParts; // what standard error holds
};

void PrintTo(const WithoutDisplayCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kNeedsDesktop =
    ": needs a desktop to show its window, and neither DISPLAY nor WAYLAND_DISPLAY is set.";

const WithoutDisplayCase kCases[] = {
    {"Installer",
     "installer",
     {},
     {"installer" + kNeedsDesktop, "Without a desktop: installer --unattended"}},
    {"InstallerWithScript",
     "installer",
     {"setup.ini"},
     {"installer" + kNeedsDesktop, "Without a desktop: installer --unattended"}},
    {"Remove", "remove", {}, {"remove" + kNeedsDesktop, "Without a desktop: remove --unattended"}},
    {"Launcher",
     "launcher",
     {},
     {"launcher" + kNeedsDesktop, "Without a desktop: launcher --list, --run NAME"}},
    {"HelpEngine", "winhelp", {}, {"winhelp" + kNeedsDesktop}},
    {"ProgramManagerStartingAMissingItem",
     "progman",
     {"--start-item", "--", "Games", "Nothing"},
     {"progman: Cannot open file C:\\WINDOWS\\Start Menu\\Programs\\Games\\Nothing"}},
};

class WithoutDisplay : public RootTest, public ::testing::WithParamInterface<WithoutDisplayCase> {};

TEST_P(WithoutDisplay, ProgramSaysWhyAndEndsWithOne) {
    const WithoutDisplayCase& c = GetParam();
    TempRoot::writeFile(root.path() / "setup.ini", "");
    const ProgramRun run = RunProgram(c.program, c.arguments, root.path(), root.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    for (const std::string& part : c.errParts)
        EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("reinstalling the application"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, WithoutDisplay, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Program Manager's usage shows the group and the item as the optional
// arguments they are (only --start-item needs them).
TEST_F(RootTest, ProgramManagerUsageShowsGroupAndItemAsOptional) {
    const ProgramRun run = RunProgram("progman", {"--help"}, root.path(), root.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Usage: progman [options] [group] [item]");
}

} // namespace
