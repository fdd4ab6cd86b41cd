#pragma once
// What /proc says of a process: its state letter, parent and session.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <sys/types.h>

struct ProcessStatus {
    char state = '?';
    pid_t parent = 0;
    pid_t session = 0;
};

// The fields after the command name, which may itself hold blanks and
// parentheses: state, parent, process group, session.
inline std::optional<ProcessStatus> ReadProcessStatus(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const auto nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(nameEnd + 1));
    ProcessStatus status;
    pid_t group = 0;
    fields >> status.state >> status.parent >> group >> status.session;
    if (!fields)
        return std::nullopt;
    return status;
}

// Running: there, and neither a zombie nor dead. A killed process whose
// first thread has ended shows as a zombie while its other threads are still
// ending, with its files (a listening socket, a lock) still open: it counts
// as running until only that first thread is left.
inline bool IsRunning(pid_t pid) {
    const auto status = ReadProcessStatus(pid);
    if (!status || status->state == 'X')
        return false;
    if (status->state != 'Z')
        return true;
    std::error_code error;
    std::filesystem::directory_iterator threads("/proc/" + std::to_string(pid) + "/task", error);
    return !error && std::distance(threads, std::filesystem::directory_iterator()) > 1;
}
