// WinHelpA with the real help engine in a temporary root: the engine is
// started once, serves every later call, and is never started for a file
// that is not there.

#include "platform/dde.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "tests/winhelp/help_engine.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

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

// CPU time a process has used so far, in clock ticks (user and system).
long CpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skipped;
    for (int field = 3; field < 14; ++field)
        fields >> skipped;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return user + system;
}

// A help file the engine cannot show puts up its failure box (on the
// offscreen screen, where no one closes it); the engine meanwhile stays
// idle and serving.
TEST_F(WinHelpProcessTest, FailureBoxLeavesTheEngineIdleAndServing) {
    ASSERT_TRUE(win::WinHelpA(nullptr, R"(C:\games\games.hlp)", win::HELP_CONTENTS));
    const pid_t engine = EnginePid();
    ASSERT_NE(engine, 0);
    {
        // WinHelpA would not ask for a file that is not there.
        win::DdeClientConv conversation;
        conversation.SetLink("WINHELP", "WINHELP");
        ASSERT_TRUE(conversation.OpenLink(std::chrono::milliseconds(0)));
        ASSERT_TRUE(conversation.ExecuteMacroLines(
            win::HelpRequestLines({win::HELP_CONTENTS, R"(C:\games\gone.hlp)", {}})));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long before = CpuTicks(engine);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long used = CpuTicks(engine) - before;
    EXPECT_LT(used, ::sysconf(_SC_CLK_TCK) * 3 / 10) << "ticks in one second";

    EXPECT_TRUE(
        win::WinHelpA(nullptr, R"(C:\games\games.hlp)", win::HELP_COMMAND, R"(JumpID("",""))"));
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
