// The wait for a setup's whole process tree, and what it leaves behind.

#include "launcher/logic/setup_run_wait.h"

#include "platform/processes.h"
#include "tests/support/temp_root.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The parent of a running process, from its /proc stat line.
pid_t ParentOf(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// Starts a host program as the launcher starts any program; its pid.
pid_t Start(const std::string& commandLine) {
    win::STARTUPINFOA startup;
    win::PROCESS_INFORMATION process;
    EXPECT_TRUE(win::CreateProcessA(nullptr, commandLine, nullptr, nullptr, false, 0, nullptr,
                                    "Z:\\", startup, process));
    win::CloseHandle(process.hThread);
    win::CloseHandle(process.hProcess);
    return static_cast<pid_t>(process.dwProcessId);
}

} // namespace

// A program started after a recorded setup is not handed to the launcher
// when its starter ends: the launcher would never wait for it, and it would
// stay behind as a zombie, and the next recording would wait for it too.
TEST_F(RootTest, AProgramStartedAfterTheWaitIsNotLeftToTheLauncher) {
    BecomeSubreaper();
    const pid_t setup = Start("Z:\\bin\\true");
    EXPECT_FALSE(WaitForSetupTree(setup).failed);
    const pid_t later = Start("Z:\\bin\\sleep 5");
    ASSERT_GT(later, 0);
    EXPECT_NE(ParentOf(later), ::getpid());
    ::kill(later, SIGKILL);
}
