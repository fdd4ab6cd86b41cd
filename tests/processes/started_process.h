#pragma once
// Starting a program as the launcher's Run does, and ending it when the test
// ends.

#include "platform/processes.h"

#include <csignal>
#include <string_view>
#include <sys/types.h>

// Ends a started program when the test ends, whatever happened.
class StartedProcess {
  public:
    explicit StartedProcess(const win::PROCESS_INFORMATION& info) : info_(info) {}
    ~StartedProcess() {
        if (info_.dwProcessId != 0)
            ::kill(static_cast<pid_t>(info_.dwProcessId), SIGKILL);
        win::CloseHandle(info_.hThread);
        win::CloseHandle(info_.hProcess);
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;
    pid_t pid() const { return static_cast<pid_t>(info_.dwProcessId); }
    win::HANDLE process() const { return info_.hProcess; }

  private:
    win::PROCESS_INFORMATION info_;
};

inline bool Start(std::string_view commandLine, std::string_view directory,
                  win::PROCESS_INFORMATION& info) {
    win::STARTUPINFOA startup;
    startup.cb = 68;
    startup.dwFlags = win::STARTF_USESHOWWINDOW;
    startup.wShowWindow = win::SW_SHOWNORMAL;
    return win::CreateProcessA(nullptr, commandLine, nullptr, nullptr, false,
                               win::CREATE_SEPARATE_WOW_VDM, nullptr, directory, startup, info);
}
