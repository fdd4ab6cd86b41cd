#pragma once
// A test root in which the real help engine can be started: the system's
// programs are linked in, and whatever engine got started is ended again.

#include "platform/processes.h"
#include "tests/processes/process_status.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>

class HelpEngineTest : public RootTest {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        win::InstallSystemPrograms(VANTOREL_BIN_DIR);
    }
    void TearDown() override {
        if (const pid_t pid = EnginePid()) {
            ::kill(pid, SIGTERM);
            EXPECT_TRUE(WaitUntil([&] { return !IsRunning(pid); }));
        }
    }

    // The serving engine, as its lock file names it; 0 when none was started.
    pid_t EnginePid() const {
        std::ifstream lock(root.path() / "dde/WINHELP.lock");
        pid_t pid = 0;
        lock >> pid;
        return pid;
    }
};
