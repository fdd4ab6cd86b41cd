#include "platform/processes.h"

#include "common/text_order.h"
#include "platform/ansi.h"
#include "platform/dosbox.h"
#include "platform/drives.h"
#include "platform/program_kind.h"
#include "platform/root_files.h"
#include "platform/runners.h"
#include "platform/unique_fd.h"
#include "platform/wine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/close_range.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace win {

// A started process: its pid, and the start time that tells it apart from a
// later process that reuses the pid. CreateProcessA allocates one for the
// process and one for its thread; each lives until CloseHandle.
class ProcessHandle {
  public:
    ProcessHandle(pid_t pid, unsigned long long startTime) : pid(pid), startTime(startTime) {}
    const pid_t pid;
    const unsigned long long startTime;
    bool idleSeen = false;
};

namespace {

enum class StartError { None, FileNotFound, PathNotFound, BadFormat, BadDirectory, SystemFailure };

// Handles that CreateProcessA gave out and CloseHandle has not yet closed,
// so a stale or foreign handle is refused instead of followed.
std::mutex handlesMutex;
std::set<ProcessHandle*> liveHandles;

bool IsLiveHandle(HANDLE handle) {
    std::lock_guard lock(handlesMutex);
    return liveHandles.count(handle) != 0;
}

struct ProcessStatus {
    char state;
    unsigned long long startTime;
};

// From /proc/<pid>/stat: the state letter (field 3) and the start time
// (field 22). The command name in field 2 may hold blanks and parentheses,
// so the fields are counted from its last ')'.
std::optional<ProcessStatus> ReadProcessStatus(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(nameEnd + 1));
    ProcessStatus status{};
    fields >> status.state;
    std::string skipped;
    for (int field = 4; field < 22; ++field)
        fields >> skipped;
    fields >> status.startTime;
    if (!fields)
        return std::nullopt;
    return status;
}

bool HasEnded(const ProcessHandle& process, const std::optional<ProcessStatus>& status) {
    return !status || status->startTime != process.startTime || status->state == 'Z' ||
           status->state == 'X';
}

// Idle means first seen sleeping in a wait, as a program that waits for
// input does; an ended process counts as idle too.
DWORD WaitUntilIdle(ProcessHandle& process, DWORD milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const auto status = ReadProcessStatus(process.pid);
        if (HasEnded(process, status) || status->state == 'S')
            process.idleSeen = true;
        if (process.idleSeen)
            return 0;
        if (milliseconds != INFINITE &&
            std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds))
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Why the calling thread's last start failed: Windows' error code and the
// reason in plain words.
thread_local DWORD lastError = 0;
thread_local std::string lastFailure;

// Records why a start fails and gives the error to return.
StartError Refuse(StartError error, std::string reason) {
    switch (error) {
    case StartError::None:
        lastError = 0;
        break;
    case StartError::FileNotFound:
        lastError = ERROR_FILE_NOT_FOUND;
        break;
    case StartError::PathNotFound:
        lastError = ERROR_PATH_NOT_FOUND;
        break;
    case StartError::BadFormat:
        lastError = ERROR_BAD_EXE_FORMAT;
        break;
    case StartError::BadDirectory:
        lastError = ERROR_DIRECTORY;
        break;
    case StartError::SystemFailure:
        lastError = ERROR_NOT_ENOUGH_MEMORY;
        break;
    }
    lastFailure = std::move(reason);
    return error;
}

// Why a program's file is not there: its drive is not mapped, or the file
// is missing.
StartError RefuseMissingFile(const std::string& program) {
    const auto full = GetFullPathNameA(program);
    if (full && full->size() >= 2 && (*full)[1] == ':' && !FindDrive((*full)[0])) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>((*full)[0])));
        return Refuse(StartError::PathNotFound,
                      std::string("drive ") + letter +
                          ": is not mapped: map it to a folder with a line such as " + letter +
                          "=/home/me/dos in " + Utf8ToAnsi((RootDirectory() / "drives").string()));
    }
    return Refuse(StartError::FileNotFound, full.value_or(program) + " does not exist");
}

// Why a start's working directory cannot be entered. A folder that is not
// there mostly means that the program is not there either, which says more;
// so does a drive that is not mapped.
StartError RefuseBadDirectory(std::string_view commandLine, const std::string& directory) {
    const auto parsed = ParseCommandLine(commandLine);
    const auto program = parsed ? ToHostPath(parsed->program) : std::nullopt;
    std::error_code error;
    if (parsed && (!program || !fs::exists(*program, error)))
        return RefuseMissingFile(parsed->program);
    if (RefuseMissingFile(directory) == StartError::PathNotFound)
        return StartError::PathNotFound;
    return Refuse(StartError::BadDirectory,
                  "its working directory " + directory + " does not exist");
}

// The loader and command for a Windows program, by its width.
StartError FindWindowsCommand(const ParsedCommandLine& parsed, const fs::path& program,
                              HostCommand& command) {
    const auto engine = FindRunner(kWindowsRunner);
    if (!engine)
        return Refuse(StartError::BadFormat, WhyRunnerIsMissing(kWindowsRunner, "Wine", "wine"));
    const auto binaryType = detail::GetBinaryTypeOf(program);
    if (!binaryType || *binaryType == SCS_OS216_BINARY)
        return Refuse(StartError::BadFormat,
                      binaryType ? "it is a program for OS/2, which Wine does not run"
                                 : "it is a Windows program for another processor than Intel's, "
                                   "or its file is damaged");
    const WineLoader loader = FindWineLoader(*engine, *binaryType);
    const auto full = GetFullPathNameA(parsed.program);
    if (loader.program.empty())
        return Refuse(StartError::BadFormat, loader.failure);
    if (!full)
        return RefuseMissingFile(parsed.program);
    command = WineCommand(loader.program, *full, parsed.arguments);
    return StartError::None;
}

// What the host runs for a command line, by the kind of its program: the
// program itself, the command interpreter with "/C" and a batch file, or the
// engine that the runners file names for a DOS or Windows program.
// workingDirectory is the start's, as a full Windows path.
StartError FindHostCommand(std::string_view commandLine, const std::string& workingDirectory,
                           HostCommand& command) {
    const auto parsed = ParseCommandLine(commandLine);
    if (!parsed)
        return Refuse(StartError::FileNotFound, "the command line names no program");
    const auto program = ToHostPath(parsed->program);
    std::error_code error;
    if (!program || !fs::exists(*program, error))
        return RefuseMissingFile(parsed->program);
    if (!fs::is_regular_file(*program, error))
        return Refuse(StartError::FileNotFound, parsed->program + " is not a file");

    switch (GetProgramKind(*program)) {
    case ProgramKind::Host:
        command.program = program->string();
        command.argv = {command.program};
        break;
    case ProgramKind::Batch: {
        const auto windows = GetWindowsDirectoryA(4096);
        const auto interpreter = windows ? ToHostPath(*windows + "\\COMMAND.COM") : std::nullopt;
        if (!interpreter || !fs::is_regular_file(*interpreter, error))
            return Refuse(StartError::FileNotFound,
                          "the command interpreter " + windows.value_or("C:\\WINDOWS") +
                              "\\COMMAND.COM, which runs batch files, is missing; Program "
                              "Manager puts it there when it starts");
        // The full path, since the interpreter runs in the working directory
        // of the start, which a relative batch path does not name.
        const auto batch = GetFullPathNameA(parsed->program);
        if (!batch)
            return RefuseMissingFile(parsed->program);
        command.program = interpreter->string();
        command.argv = {command.program, "/C", AnsiToUtf8(*batch)};
        break;
    }
    case ProgramKind::Dos: {
        // As on Windows, a program whose subsystem is missing fails to start.
        const auto engine = FindRunner(kDosRunner);
        if (!engine)
            return Refuse(StartError::BadFormat,
                          WhyRunnerIsMissing(kDosRunner, "DOSBox", "dosbox"));
        const auto full = GetFullPathNameA(parsed->program);
        if (!full)
            return RefuseMissingFile(parsed->program);
        std::string failure;
        auto dos = DosBoxCommand(*engine, *full, parsed->argumentText, workingDirectory, failure);
        if (!dos)
            return Refuse(StartError::BadFormat, failure);
        command = std::move(*dos);
        return StartError::None;
    }
    case ProgramKind::Windows:
        return FindWindowsCommand(*parsed, *program, command);
    case ProgramKind::Unknown:
        return Refuse(StartError::BadFormat,
                      "it is not a program: neither a DOS, Windows or host program nor a batch "
                      "file (its file may be damaged)");
    }
    for (const std::string& argument : parsed->arguments)
        command.argv.push_back(AnsiToUtf8(argument));
    return StartError::None;
}

// The starter's environment with the command's variables in place of any of
// the same name.
std::vector<std::string> CommandEnvironment(const HostCommand& command) {
    std::vector<std::string> environment;
    const auto nameOf = [](std::string_view variable) {
        return variable.substr(0, variable.find('='));
    };
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view name = nameOf(*variable);
        if (std::ranges::none_of(command.environment,
                                 [&](const std::string& own) { return nameOf(own) == name; }))
            environment.emplace_back(*variable);
    }
    environment.insert(environment.end(), command.environment.begin(), command.environment.end());
    return environment;
}

bool ReadExactly(int fd, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// What the watch of an engine's start saw: whether the engine ended within
// the window, and its wait status then.
struct WatchReport {
    int ended = 0;
    int waitStatus = 0;
};

// Whether a process's name (/proc/PID/comm) is the one given, in any letter
// case; the kernel keeps only its first 15 bytes. Async-signal-safe.
bool HasProcessName(pid_t process, const std::string& name) {
    char path[32] = "/proc/";
    char digits[16];
    int count = 0;
    for (pid_t rest = process; rest > 0 && count < 16; rest /= 10)
        digits[count++] = static_cast<char>('0' + rest % 10);
    char* at = path + 6;
    while (count > 0)
        *at++ = digits[--count];
    for (const char* tail = "/comm"; *tail != '\0';)
        *at++ = *tail++;
    *at = '\0';
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    char shown[32];
    const ssize_t got = ::read(file, shown, sizeof shown);
    ::close(file);
    constexpr std::size_t kLongestName = 15;
    const std::size_t expected = std::min(name.size(), kLongestName);
    if (got < static_cast<ssize_t>(expected) + 1 || shown[expected] != '\n')
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < expected; ++i)
        if (lower(shown[i]) != lower(name[i]))
            return false;
    return true;
}

// The watch of an engine's start, in the child that started it: waits until
// the engine ends, takes the name that shows it runs the program, or the
// window has passed, and reports whether it ended. Only async-signal-safe
// calls, as it runs in a child of a forked process.
void WatchStart(pid_t program, long long windowMilliseconds, const std::string& runningName,
                int reportFd) {
    const auto milliseconds = [] {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    const long long end = milliseconds() + windowMilliseconds;
    WatchReport report;
    while (milliseconds() < end) {
        int status = 0;
        const pid_t got = ::waitpid(program, &status, WNOHANG);
        if (got == program) {
            report = {1, status};
            break;
        }
        if ((got < 0 && errno != EINTR) ||
            (!runningName.empty() && HasProcessName(program, runningName)))
            break;
        const timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    (void)!::write(reportFd, &report, sizeof report);
}

// The most of an engine's output kept while its start is watched: the rest
// of a long-running engine's output is refused to it, not kept in memory.
constexpr off_t kCapturedOutputSize = 64 * 1024;

// A file in memory of fixed size that takes an engine's standard output and
// error while its start is watched.
UniqueFd MakeOutputCapture() {
    UniqueFd capture(static_cast<int>(
        ::syscall(SYS_memfd_create, "engine-output", MFD_CLOEXEC | MFD_ALLOW_SEALING)));
    if (!capture || ::ftruncate(capture.get(), kCapturedOutputSize) != 0 ||
        ::fcntl(capture.get(), F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK) != 0)
        return UniqueFd();
    return capture;
}

// What the engine wrote so far: its descriptors share the capture's offset.
std::string CapturedOutput(int capture) {
    const off_t written = ::lseek(capture, 0, SEEK_CUR);
    std::string output(static_cast<std::size_t>(std::clamp<off_t>(written, 0, kCapturedOutputSize)),
                       '\0');
    output.resize(static_cast<std::size_t>(
        std::max<ssize_t>(::pread(capture, output.data(), output.size(), 0), 0)));
    return output;
}

// Runs the command detached: a child starts a new session and forks the
// program, so the program is adopted by the system and outlives its starter
// without ever becoming our zombie. The program reports its pid through a
// close-on-exec pipe, then, only if exec fails, the error number; the
// pipe's end of file therefore means a successful exec. For an engine, the
// child stays for the command's failure window and reports through a pipe
// of its own whether the engine ended within it; the engine's output goes
// to a capture meanwhile.
StartError SpawnDetached(const HostCommand& command, const std::string& directory, pid_t& pid) {
    std::vector<char*> argv;
    for (const std::string& argument : command.argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environmentText = CommandEnvironment(command);
    std::vector<char*> environment;
    for (std::string& variable : environmentText)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return Refuse(StartError::SystemFailure, std::strerror(errno));
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    const bool watched = command.failureWindow.count() > 0 && command.failureOfQuickEnd;
    UniqueFd watchRead;
    UniqueFd watchWrite;
    UniqueFd capture;
    if (watched) {
        capture = MakeOutputCapture();
        if (!capture || ::pipe2(ends, O_CLOEXEC) != 0)
            return Refuse(StartError::SystemFailure, std::strerror(errno));
        watchRead = UniqueFd(ends[0]);
        watchWrite = UniqueFd(ends[1]);
    }
    const long long window = command.failureWindow.count();

    const pid_t child = ::fork();
    if (child < 0)
        return Refuse(StartError::SystemFailure, std::strerror(errno));
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        // The watch waits for the program, which an ignored SIGCHLD forbids.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(SIGCHLD, &byDefault, nullptr);
        const pid_t program = ::fork();
        if (program != 0) {
            if (program > 0 && watched)
                WatchStart(program, window, command.runningName, watchWrite.get());
            ::_exit(0);
        }
        // A starter without standard handles got the pipe as fds 0-2; the
        // report end and the capture move above them so that they are not
        // replaced.
        const int report = ::fcntl(writeEnd.get(), F_DUPFD_CLOEXEC, 3);
        const int output = watched ? ::fcntl(capture.get(), F_DUPFD_CLOEXEC, 3) : -1;
        if (report < 0 || (watched && output < 0))
            ::_exit(127);
        const pid_t self = ::getpid();
        (void)!::write(report, &self, sizeof self);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::sigaction(SIGPIPE, &byDefault, nullptr);
        // No handle of the starter is inherited.
        ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
        int failure = 0;
        if (!directory.empty() && ::chdir(directory.c_str()) != 0)
            failure = errno;
        // Close-on-exec, so only its copies as fds 0-2 reach the program; dup2
        // clears the flag on those, except on the one it already is.
        const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        for (int standard = 0; standard < 3; ++standard) {
            const int source = standard > 0 && watched ? output : devNull;
            if (standard == source)
                ::fcntl(standard, F_SETFD, 0);
            else
                ::dup2(source, standard);
        }
        if (failure == 0) {
            ::execve(command.program.c_str(), argv.data(), environment.data());
            failure = errno;
        }
        (void)!::write(report, &failure, sizeof failure);
        ::_exit(127);
    }
    writeEnd.reset();
    watchWrite.reset();
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!ReadExactly(readEnd.get(), &pid, sizeof pid))
        return Refuse(StartError::SystemFailure, "the program could not be started");
    int failure = 0;
    if (ReadExactly(readEnd.get(), &failure, sizeof failure))
        return Refuse(failure == ENOEXEC || failure == EACCES ? StartError::BadFormat
                                                              : StartError::SystemFailure,
                      "the host cannot run " + Utf8ToAnsi(command.program) + ": " +
                          std::strerror(failure));
    WatchReport watch;
    if (watched && ReadExactly(watchRead.get(), &watch, sizeof watch) && watch.ended) {
        std::string why =
            command.failureOfQuickEnd(watch.waitStatus, CapturedOutput(capture.get()));
        if (!why.empty())
            return Refuse(StartError::BadFormat, std::move(why));
    }
    return StartError::None;
}

// The variable that hands a started program the show state of its main
// window, as Windows hands it over in the start-up information.
constexpr const char* kShowWindowVariable = "VANTOREL_SHOW_WINDOW";

StartError Start(std::string_view commandLine, std::string_view currentDirectory, UINT showCommand,
                 std::unique_ptr<ProcessHandle>& started) {
    std::string directory;
    const auto working =
        currentDirectory.empty() ? GetCurrentDirectoryA(4096) : GetFullPathNameA(currentDirectory);
    if (!currentDirectory.empty()) {
        const auto host = working ? ToHostPath(*working) : std::nullopt;
        std::error_code error;
        if (!host || !fs::is_directory(*host, error))
            return RefuseBadDirectory(commandLine, working.value_or(std::string(currentDirectory)));
        directory = host->string();
    }
    HostCommand command;
    if (const StartError error = FindHostCommand(commandLine, working.value_or(""), command);
        error != StartError::None)
        return error;
    command.environment.push_back(std::string(kShowWindowVariable) + '=' +
                                  std::to_string(showCommand));
    pid_t pid = 0;
    if (const StartError error = SpawnDetached(command, directory, pid); error != StartError::None)
        return error;
    const auto status = ReadProcessStatus(pid);
    // A program that has already ended keeps a start time no live one has.
    started = std::make_unique<ProcessHandle>(pid, status ? status->startTime : ~0ULL);
    return Refuse(StartError::None, {});
}

HANDLE Register(std::unique_ptr<ProcessHandle> handle) {
    std::lock_guard lock(handlesMutex);
    liveHandles.insert(handle.get());
    return handle.release();
}

} // namespace

bool CreateProcessA(const char* applicationName, std::string_view commandLine,
                    SECURITY_ATTRIBUTES* /*processAttributes*/,
                    SECURITY_ATTRIBUTES* /*threadAttributes*/, bool /*inheritHandles*/,
                    DWORD /*creationFlags*/, const void* environment,
                    std::string_view currentDirectory, const STARTUPINFOA& startupInfo,
                    PROCESS_INFORMATION& processInformation) {
    processInformation = {};
    // Neither a separate program name nor an environment block is used by
    // the design; they are refused rather than ignored.
    if (applicationName || environment) {
        Refuse(StartError::SystemFailure, "a program name or environment of its own is not taken");
        lastError = ERROR_INVALID_PARAMETER;
        return false;
    }
    const UINT showCommand =
        (startupInfo.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startupInfo.wShowWindow : SW_SHOWNORMAL;
    std::unique_ptr<ProcessHandle> process;
    if (Start(commandLine, currentDirectory, showCommand, process) != StartError::None)
        return false;
    const pid_t pid = process->pid;
    auto thread = std::make_unique<ProcessHandle>(pid, process->startTime);
    processInformation.hProcess = Register(std::move(process));
    processInformation.hThread = Register(std::move(thread));
    processInformation.dwProcessId = static_cast<DWORD>(pid);
    processInformation.dwThreadId = static_cast<DWORD>(pid);
    return true;
}

bool CloseHandle(HANDLE handle) {
    std::lock_guard lock(handlesMutex);
    if (liveHandles.erase(handle) == 0)
        return false;
    delete handle;
    return true;
}

DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds) {
    if (!IsLiveHandle(process))
        return WAIT_FAILED;
    return WaitUntilIdle(*process, milliseconds);
}

DWORD WaitForSingleObject(HANDLE process, DWORD milliseconds) {
    if (!IsLiveHandle(process))
        return WAIT_FAILED;
    // The kernel's handle of the process reports its end the moment it comes
    // (the process is no child of ours to wait for). It is taken before the
    // process table is asked: while the table still shows the process with
    // its start time, the handle is of that very process, not of a later
    // one with its pid.
    const UniqueFd ending(static_cast<int>(::syscall(SYS_pidfd_open, process->pid, 0)));
    const auto start = std::chrono::steady_clock::now();
    while (!HasEnded(*process, ReadProcessStatus(process->pid))) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        if (milliseconds != INFINITE && waited.count() >= milliseconds)
            return WAIT_TIMEOUT;
        // Without such a handle (an old kernel), the table is asked again
        // every 10 ms.
        const int pause =
            milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds - waited.count());
        pollfd end{ending.get(), POLLIN, 0};
        if (!ending || ::poll(&end, 1, pause) < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WAIT_OBJECT_0;
}

UINT WinExec(std::string_view commandLine, UINT showCommand) {
    std::unique_ptr<ProcessHandle> process;
    switch (Start(commandLine, {}, showCommand, process)) {
    case StartError::None:
        break;
    case StartError::FileNotFound:
        return 2; // ERROR_FILE_NOT_FOUND
    case StartError::PathNotFound:
        return 3; // ERROR_PATH_NOT_FOUND
    case StartError::BadFormat:
        return 11; // ERROR_BAD_FORMAT
    case StartError::BadDirectory:
    case StartError::SystemFailure:
        return 0; // out of system resources
    }
    constexpr DWORD kReadyWait = 5000;
    WaitUntilIdle(*process, kReadyWait);
    return 33;
}

DWORD GetLastError() {
    return lastError;
}

std::string GetLastStartFailureA() {
    return lastFailure;
}

void GetStartupInfoA(STARTUPINFOA& startupInfo) {
    startupInfo = STARTUPINFOA{};
    startupInfo.cb = 68;
    const char* show = std::getenv(kShowWindowVariable);
    if (!show)
        return;
    char* end = nullptr;
    const unsigned long value = std::strtoul(show, &end, 10);
    if (end == show || *end != '\0' || value > 0xFFFF)
        return;
    startupInfo.dwFlags = STARTF_USESHOWWINDOW;
    startupInfo.wShowWindow = static_cast<std::uint16_t>(value);
}

void InstallSystemPrograms(const fs::path& programsDir) {
    std::error_code error;
    fs::path folder = programsDir;
    if (folder.empty())
        folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    const auto windows = GetWindowsDirectoryA(4096);
    if (error || !windows)
        return;
    const std::pair<const char*, const char*> programs[] = {
        {"progman", "\\PROGMAN.EXE"}, {"winhelp", "\\WINHELP.EXE"}, {"command", "\\COMMAND.COM"}};
    for (const auto& [standIn, systemName] : programs) {
        const fs::path target = fs::absolute(folder / standIn, error);
        const auto link = ToHostPath(*windows + systemName);
        if (error || !link || !fs::is_regular_file(target, error))
            continue;
        ReplaceLink(*link, target);
    }
}

void RunFromCopyOfOwnProgram(char** argv) {
    const UniqueFd self(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
    UniqueFd copy(static_cast<int>(::syscall(SYS_memfd_create, "program", MFD_CLOEXEC)));
    struct stat status {};
    if (!self || !copy || ::fstat(self.get(), &status) != 0)
        return;
    for (off_t offset = 0; offset < status.st_size;)
        if (::sendfile(copy.get(), self.get(), &offset,
                       static_cast<std::size_t>(status.st_size - offset)) <= 0)
            return;
    // A file open for writing cannot be run: the copy runs through a
    // read-only descriptor of its own once the writing one is closed.
    const UniqueFd runnable(
        ::open(("/proc/self/fd/" + std::to_string(copy.get())).c_str(), O_RDONLY | O_CLOEXEC));
    copy.reset();
    if (runnable)
        ::fexecve(runnable.get(), argv, environ);
}

} // namespace win
