#pragma once
// Helpers for tests that walk a whole installation road with the real
// programs: an install run that only records what it reports, a started
// program ended by its id, bounded polling that keeps the event loop going,
// a look for a program of the build (the command interpreter, say) still
// running on a test's root, and a
// Start Menu item started as Program Manager starts it.

#include "installer/logic/install_view.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/shell_links.h"

#include <QDeadlineTimer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <vector>

inline constexpr int kWaitMs = 15000;

class QuietView : public InstallView {
  public:
    void SetStatus(const std::string&) override {}
    void SetProgress(int) override {}
    void RepaintNow() override {}
    void SetDoneVisible(bool visible) override { doneVisible = visible; }
    void SetGroupFields(const ProgramGroupFields&) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    bool doneVisible = false;
    std::vector<std::string> messages;
};

// A program this test started; it is ended by its id when the test is over.
class StartedProgram {
  public:
    explicit StartedProgram(const win::PROCESS_INFORMATION& started) : started_(started) {}
    ~StartedProgram() {
        End();
        win::CloseHandle(started_.hThread);
        win::CloseHandle(started_.hProcess);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    win::HANDLE process() const { return started_.hProcess; }
    void End() {
        if (started_.dwProcessId != 0)
            ::kill(static_cast<pid_t>(started_.dwProcessId), SIGTERM);
        started_.dwProcessId = 0;
    }

  private:
    win::PROCESS_INFORMATION started_;
};

// Polls until done() holds or the time is up; returns done().
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = kWaitMs) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

inline bool Exists(const std::string& windowsPath) {
    return win::GetFileAttributesA(windowsPath) != win::INVALID_FILE_ATTRIBUTES;
}

// True while the build's program of that name runs on this test's root.
inline bool ProgramRunsOn(const char* name, const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const fs::path interpreter = fs::path(VANTOREL_BIN_DIR) / name;
    const std::string rootSetting = "VANTOREL_ROOT=" + root.string();
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        std::error_code unreadable;
        if (!fs::equivalent(it->path() / "exe", interpreter, unreadable))
            continue;
        std::ifstream file(it->path() / "environ");
        for (std::string setting; std::getline(file, setting, '\0');)
            if (setting == rootSetting)
                return true;
    }
    return false;
}

// True while a command interpreter runs a script on this test's root.
inline bool InterpreterRunsOn(const std::filesystem::path& root) {
    return ProgramRunsOn("command", root);
}

// Starts a Start Menu item's program as Program Manager does: the link's
// target in double quotes with its arguments, in its working directory.
inline win::PROCESS_INFORMATION StartItem(const win::ShellLink& item) {
    std::string commandLine = '"' + item.targetPath + '"';
    if (!item.arguments.empty())
        commandLine += " " + item.arguments;
    win::PROCESS_INFORMATION started;
    EXPECT_TRUE(win::CreateProcessA(nullptr, commandLine, nullptr, nullptr, false, 0, nullptr,
                                    item.workingDirectory, win::STARTUPINFOA{}, started));
    return started;
}
