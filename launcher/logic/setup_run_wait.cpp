#include "launcher/logic/setup_run_wait.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <vector>

namespace {

std::atomic<int> interrupts{0};

void CountInterrupt(int) {
    interrupts.fetch_add(1);
}

// The handlers of the interrupting signals while the wait lasts, without
// SA_RESTART so that the wait notices them.
class InterruptWatch {
  public:
    InterruptWatch() {
        interrupts = 0;
        struct sigaction counting {};
        counting.sa_handler = CountInterrupt;
        sigemptyset(&counting.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &counting, &earlier_[i]);
    }
    ~InterruptWatch() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &earlier_[i], nullptr);
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

  private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction earlier_[std::size(kSignals)]{};
};

// The processes whose parent this process is now.
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return children;
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream file(std::string("/proc/self/task/") + task->d_name + "/children");
        for (pid_t child = 0; file >> child;)
            children.push_back(child);
    }
    ::closedir(tasks);
    return children;
}

// Stops the program's process group and every process left to this one,
// with their groups.
void StopSetupTree(pid_t program, int signal) {
    std::vector<pid_t> processes = Children();
    processes.push_back(program);
    for (const pid_t process : processes) {
        const pid_t group = ::getpgid(process);
        if (group > 1 && group != ::getpgrp())
            ::kill(-group, signal);
        ::kill(process, signal);
    }
}

std::string HowItEnded(int status) {
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "an unknown end";
}

} // namespace

void BecomeSubreaper() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

SetupEnd WaitForSetupTree(pid_t program) {
    const InterruptWatch watch;
    SetupEnd end;
    int handled = 0;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended == program && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && end.how.empty())
            end = {true, HowItEnded(status)};
        if (ended >= 0)
            continue;
        if (errno != EINTR)
            break; // no process is left
        const int seen = interrupts.load();
        if (seen > handled) {
            StopSetupTree(program, handled == 0 ? SIGTERM : SIGKILL);
            handled = seen;
            end = {true, "interrupted"};
        }
    }
    return end;
}
