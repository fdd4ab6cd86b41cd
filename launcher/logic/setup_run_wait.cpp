#include "launcher/logic/setup_run_wait.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> interrupts{0};

void CountInterrupt(int) {
    interrupts.fetch_add(1);
}

// The interrupting signals, handled without SA_RESTART so that the wait
// notices them.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The processes whose parent this process is now, from every process's
// /proc/PID/stat (its fourth field, after the name in parentheses).
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return children;
    const pid_t self = ::getpid();
    while (const dirent* process = ::readdir(processes)) {
        if (process->d_name[0] < '1' || process->d_name[0] > '9')
            continue;
        std::ifstream file(std::string("/proc/") + process->d_name + "/stat");
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        const std::size_t nameEnd = text.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream fields(text.substr(nameEnd + 1));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == self)
            children.push_back(static_cast<pid_t>(std::stol(process->d_name)));
    }
    ::closedir(processes);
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

SetupInterrupts::SetupInterrupts() {
    interrupts = 0;
    struct sigaction counting {};
    counting.sa_handler = CountInterrupt;
    sigemptyset(&counting.sa_mask);
    for (std::size_t i = 0; i < std::size(kInterrupts); ++i)
        ::sigaction(kInterrupts[i], &counting, &earlier_[i]);
}

SetupInterrupts::~SetupInterrupts() {
    for (std::size_t i = 0; i < std::size(kInterrupts); ++i)
        ::sigaction(kInterrupts[i], &earlier_[i], nullptr);
}

SetupEnd WaitForSetupTree(pid_t program) {
    SetupEnd end;
    int handled = 0;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended == program && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && end.how.empty())
            end = {true, HowItEnded(status)};
        if (ended >= 0)
            continue;
        if (errno != EINTR) {
            // No process is left. The role ends with the wait: programs that
            // Run starts later leave their processes to the system as before,
            // rather than to a launcher that never waits for them.
            ::prctl(PR_SET_CHILD_SUBREAPER, 0);
            break;
        }
        const int seen = interrupts.load();
        if (seen > handled) {
            StopSetupTree(program, handled == 0 ? SIGTERM : SIGKILL);
            handled = seen;
            end = {true, "interrupted"};
        }
    }
    return end;
}
