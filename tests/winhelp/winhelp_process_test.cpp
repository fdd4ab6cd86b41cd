// WinHelpA with the real help engine in a temporary root: the engine is
// started once, serves every later call, and is never started for a file
// that is not there.

#include "platform/drives.h"
#include "platform/help.h"
#include "tests/winhelp/help_engine.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class WinHelpProcessTest : public HelpEngineTest {
  protected:
    void SetUp() override {
        HelpEngineTest::SetUp();
        TempRoot::writeFile(root.driveC() / "games/games.hlp",
                            "<topic id=\"contents\">Contents</topic>");
    }
};

TEST_F(WinHelpProcessTest, OneEngineServesEveryCall) {
    ASSERT_TRUE(win::WinHelpA(nullptr, R"(C:\games\games.hlp)", win::HELP_CONTENTS));
    const pid_t engine = EnginePid();
    ASSERT_NE(engine, 0);
    EXPECT_TRUE(IsRunning(engine));

    // The launcher's pair of calls, twice in a row, by a relative path too.
    ASSERT_TRUE(win::SetCurrentDirectoryA(R"(C:\games)"));
    for (int call = 0; call < 2; ++call) {
        EXPECT_TRUE(win::WinHelpA(nullptr, "games.hlp", win::HELP_CONTENTS));
        EXPECT_TRUE(win::WinHelpA(nullptr, "games.hlp", win::HELP_COMMAND, R"(JumpID("",""))"));
    }
    EXPECT_EQ(EnginePid(), engine);
    EXPECT_TRUE(IsRunning(engine));
}

struct RefusedCase {
    const char* name;
    const char* file;
    win::UINT command;
    const char* macro;
};

class RefusedHelpTest : public WinHelpProcessTest,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedHelpTest, FailsWithoutStartingTheEngine) {
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(win::WinHelpA(nullptr, c.file, c.command, c.macro));
    EXPECT_EQ(EnginePid(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedHelpTest,
    ::testing::Values(RefusedCase{"MissingFile", R"(C:\games\nothing.hlp)", win::HELP_CONTENTS, ""},
                      RefusedCase{"FolderForFile", R"(C:\games)", win::HELP_CONTENTS, ""},
                      RefusedCase{"UnknownCommand", R"(C:\games\games.hlp)", 0x0002, ""},
                      RefusedCase{"MacroOnTwoLines", R"(C:\games\games.hlp)", win::HELP_COMMAND,
                                  "JumpID(\"\",\"\")\r\nJumpID(\"\",\"x\")"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
