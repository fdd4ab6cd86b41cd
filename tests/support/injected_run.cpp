#include "tests/support/injected_run.h"

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr char kStrace[] = "/usr/bin/strace";

} // namespace

bool StraceInstalled() {
    return std::filesystem::exists(kStrace);
}

std::optional<int> RunWithInjection(const std::string& injection,
                                    const std::vector<std::string>& command) {
    const std::string calls = injection.substr(0, injection.find(':'));
    std::vector<std::string> words = {kStrace, "-f", "-qq", "-o", "/dev/null"};
    // Only the named calls stop in strace, through a filter in the kernel;
    // but with that filter strace does not deliver an injected signal, and
    // every call has to stop then.
    if (injection.find(":signal=") == std::string::npos)
        words.push_back("--seccomp-bpf");
    words.insert(words.end(), {"-e", "trace=" + calls, "-e", "inject=" + injection});
    // The leak checker of a sanitizer build cannot work in a traced program
    // and ends it with an error of its own; the traced program checks no leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    words.insert(words.end(), {"-E", std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                                         (asan && *asan ? ":" : "") + "detect_leaks=0"});
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, kStrace, nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return std::nullopt;
    return status;
}

bool KilledBy(int status, int signal) {
    // strace ends by the same signal, or says so in its exit code.
    return (WIFSIGNALED(status) && WTERMSIG(status) == signal) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal);
}
