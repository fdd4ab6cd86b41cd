// The programs run from wherever they are put (build/bin, /usr/lib/vantorel):
// each finds Program Manager, the help engine and the command interpreter
// beside itself, and points the root's links at them, renewing links left
// by a copy that is gone.

#include "tests/remove/installation_road.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const char* const kHelpers[][2] = {
    {"progman", "PROGMAN.EXE"}, {"winhelp", "WINHELP.EXE"}, {"command", "COMMAND.COM"}};

fs::path SampleMedia() {
    return fs::path(VANTOREL_BIN_DIR).parent_path() / "media/sample";
}

bool GroupMade(const TempRoot& root) {
    return fs::exists(root.driveC() /
                      "WINDOWS/Start Menu/Programs/Vantorel Sample/Sample Product Uninstaller.lnk");
}

struct Placement {
    const char* name;
    bool copied;     // the programs copied to a folder of their own
    bool staleLinks; // the root's links point at a copy that no longer exists
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.name;
}

class Relocation : public RootTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(Relocation, ProgramsUseTheHelpersBesideThem) {
    const Placement& placement = GetParam();
    fs::path programs = VANTOREL_BIN_DIR;
    if (placement.copied) {
        programs = root.path() / "usr/lib/vantorel";
        fs::create_directories(programs);
        for (const char* program : {"installer", "progman", "winhelp", "command"})
            fs::copy_file(fs::path(VANTOREL_BIN_DIR) / program, programs / program);
    }
    const fs::path windows = root.driveC() / "WINDOWS";
    if (placement.staleLinks) {
        fs::create_directories(windows);
        for (const auto& [helper, systemName] : kHelpers)
            fs::create_symlink(root.path() / "purged" / helper, windows / systemName);
    }

    const ProgramRun run =
        RunProgram(programs / "installer", {"--unattended"}, root.path(), SampleMedia());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const auto& [helper, systemName] : kHelpers)
        EXPECT_EQ(fs::read_symlink(windows / systemName), programs / helper) << systemName;
    // The helper beside the program served the group.
    EXPECT_TRUE(WaitFor([&] { return GroupMade(root); }));
}

const Placement kPlacements[] = {
    {"BuildFolder", false, false},
    {"CopiedElsewhere", true, false},
    {"LinksOfAPurgedCopy", false, true},
};

INSTANTIATE_TEST_SUITE_P(Placements, Relocation, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
