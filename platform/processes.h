#pragma once
// Starting processes with their Windows meaning. Started programs are
// detached: they outlive the program that started them and leave no zombie.
//
// A command line names its program as Windows finds it: a quoted first token,
// or else the text up to each blank in turn until one names an existing file
// (".exe" tried when the name has no extension). Where it runs depends on its
// kind (program_kind.h): a host executable runs on the host; a ".bat" file in
// the command interpreter, C:\WINDOWS\COMMAND.COM; a DOS program in DOSBox
// (dosbox.h) and a Windows program in Wine (wine.h), the engines that the
// root's `runners` file names (runners.h). Anything else, or a program whose
// engine is missing, fails to start. For a program in an engine, the process
// and its handles are the engine's.

#include "platform/win_types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

constexpr DWORD CREATE_SEPARATE_WOW_VDM = 0x00000800;
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
constexpr DWORD STARTF_FORCEONFEEDBACK = 0x00000040;
constexpr UINT SW_HIDE = 0;
constexpr UINT SW_SHOWNORMAL = 1;
constexpr UINT SW_SHOWMINIMIZED = 2;
constexpr UINT SW_SHOWNOACTIVATE = 4;
constexpr UINT SW_MINIMIZE = 6;
constexpr UINT SW_SHOWMINNOACTIVE = 7;
constexpr UINT SW_SHOWNA = 8;
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_DIRECTORY = 267;

struct STARTUPINFOA {
    DWORD cb = 0; // 68 on Windows; kept for the design's sake
    DWORD dwFlags = 0;
    std::uint16_t wShowWindow = 0;
};

// A process or thread handle. Owning it keeps nothing alive on the host; it
// only lets the holder wait for the process. Closing it is CloseHandle.
class ProcessHandle;
using HANDLE = ProcessHandle*;

struct PROCESS_INFORMATION {
    HANDLE hProcess = nullptr;
    HANDLE hThread = nullptr;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};

struct SECURITY_ATTRIBUTES;

// applicationName must be null (the design never names it separately);
// environment null means the caller's; an empty currentDirectory means the
// caller's current directory. A non-null applicationName or environment
// fails the start. The two handles are allocated here and owned by the
// caller until CloseHandle.
bool CreateProcessA(const char* applicationName, std::string_view commandLine,
                    SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                    bool inheritHandles, DWORD creationFlags, const void* environment,
                    std::string_view currentDirectory, const STARTUPINFOA& startupInfo,
                    PROCESS_INFORMATION& processInformation);

bool CloseHandle(HANDLE handle);

// The error of the calling thread's last start (CreateProcessA, WinExec);
// 0 after a start that worked.
DWORD GetLastError();

// Why the calling thread's last start failed, in plain words and with what
// to do about it (Windows keeps only the code): a missing file, a drive not
// mapped, an engine not installed, a machine that cannot run such a program,
// or the engine's own reason when it gave up on the program at once. An
// engine's start is watched for that a few seconds (see runners.h), so a
// start that fails at once is not taken for one that worked. Empty after a
// start that worked.
std::string GetLastStartFailureA();

// Returns 0 once the process has first blocked waiting (or has ended),
// WAIT_TIMEOUT when the time ran out first, WAIT_FAILED on a bad handle.
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);

// Returns WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT when the
// time ran out first, WAIT_FAILED on a bad handle.
DWORD WaitForSingleObject(HANDLE process, DWORD milliseconds);

// The start-up information the program was started with: STARTF_USESHOWWINDOW
// and the show state its starter asked for its main window (WinExec's show
// command, or CreateProcessA's wShowWindow; SW_SHOWNORMAL when the starter
// gave none). Without a starter of this system the flags stay clear.
void GetStartupInfoA(STARTUPINFOA& startupInfo);

// Starts a command line; a bare program name is searched in the starter's own
// directory, the current directory, the Windows system directory, the
// Windows directory and PATH. Returns a value above 31 on success, as
// Windows does, once the program is ready for input (bounded wait).
UINT WinExec(std::string_view commandLine, UINT showCommand);

// The split of a command line, as CreateProcessA finds it; exposed for tests
// and for the Program Manager stand-in's items.
struct ParsedCommandLine {
    std::string program;                // Windows path of the program file found
                                        // (none found: the quoted or first word)
    std::vector<std::string> arguments; // split by the Windows command-line rules
    std::string argumentText;           // the text after the program, as written
};
// nullopt for a command line without a program name.
std::optional<ParsedCommandLine> ParseCommandLine(std::string_view commandLine);

// Makes or refreshes C:\WINDOWS\PROGMAN.EXE, WINHELP.EXE and COMMAND.COM as links
// to the stand-ins `progman`, `winhelp` and `command` in programsDir (empty: the folder of
// the running program). Leaves existing links alone when the stand-ins are
// not there (a copy of a program in an installation folder, say).
void InstallSystemPrograms(const std::filesystem::path& programsDir = {});

// Runs the program again, with the same arguments and environment, from a
// copy of its program file held in memory, so that the file itself is no
// longer in use and can be deleted while the program goes on (the
// uninstaller's own file, say). Returns only when that cannot be done.
void RunFromCopyOfOwnProgram(char** argv);

} // namespace win
