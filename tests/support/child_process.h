#pragma once
// A child process that a test started and that must not outlive it: killed
// and reaped at stop() or when the object goes.

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Takes charge of a started child (a pid of 0 or less: none started).
    void adopt(pid_t pid) { pid_ = pid; }
    bool started() const { return pid_ > 0; }
    // Kills the child and waits until it has gone; false when none ran.
    bool stop() {
        if (pid_ <= 0)
            return false;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return true;
    }

  private:
    pid_t pid_ = -1;
};
