#pragma once
// A host program started straight from a file and kept running (it is given
// "60" as its argument: a copy of sleep sleeps for a minute), so that its
// file is in use. It is killed and reaped when the object goes.

#include "tests/support/child_process.h"

#include <filesystem>
#include <spawn.h>
#include <string>

extern char** environ;

class RunningProgram {
  public:
    explicit RunningProgram(const std::filesystem::path& program) {
        std::string path = program.string();
        std::string seconds = "60";
        char* argv[] = {path.data(), seconds.data(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0)
            child_.adopt(pid);
    }

    bool started() const { return child_.started(); }
    void stop() { child_.stop(); }

  private:
    ChildProcess child_;
};
