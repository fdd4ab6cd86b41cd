/*
 * Turns an entry's RUN or SETUP command line into a started process, and names the kind of program
 * a command points to. Starting has two steps: a ProgramStart is filled in from the text alone,
 * apart from a check of which folder exists, and StartProgram then launches it. Text that names
 * nothing to start gives no ProgramStart, and the launch is skipped.
 */
#include "launcher/logic/program_start.h"

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/program_kind.h"

#include <array>
#include <utility>

namespace {

constexpr win::DWORD kStartupInfoSize = 68;

ProgramStart StartOf(std::string_view command, win::DWORD startupFlags) {
    ProgramStart start;
    start.commandLine = std::string(command);
    start.directory = StartDirectoryOf(command);
    start.creationFlags = win::CREATE_SEPARATE_WOW_VDM;
    start.startup.cb = kStartupInfoSize;
    start.startup.dwFlags = startupFlags;
    start.startup.wShowWindow = win::SW_SHOWNORMAL;
    return start;
}

} // namespace

// Cuts after the last backslash of the whole text, arguments included, and keeps that backslash,
// so a program in a drive's root gives "C:\" and not "C:".
std::string WorkingDirectoryOf(std::string_view command) {
    const std::size_t lastBackslash = command.rfind('\\');
    if (lastBackslash == std::string_view::npos)
        return {};
    return std::string(command.substr(0, lastBackslash + 1));
}

// A backslash in an argument misleads the plain cut: "C:\G\P.EXE D:\X" gives "C:\G\P.EXE D:\",
// which is no folder, so the program is parsed out and "C:\G\" is returned. If that fails too, the
// first cut is returned although it does not exist.
std::string StartDirectoryOf(std::string_view command) {
    std::string directory = WorkingDirectoryOf(command);
    if (directory.empty() || win::DirectoryExists(directory))
        return directory;
    if (const auto parsed = win::ParseCommandLine(command)) {
        std::string programFolder = WorkingDirectoryOf(parsed->program);
        if (!programFolder.empty() && win::DirectoryExists(programFolder))
            return programFolder;
    }
    return directory;
}

std::optional<ProgramStart> RunStartOf(std::string_view runFile) {
    if (runFile.empty())
        return std::nullopt;
    return StartOf(runFile, win::STARTF_USESHOWWINDOW);
}

std::optional<ProgramStart> SetupStartOf(std::string_view setupFile) {
    // The comparison is exact: "None" would be started as a command.
    if (setupFile.empty() || setupFile == "none")
        return std::nullopt;
    // The busy cursor shows while the setup program starts.
    ProgramStart start =
        StartOf(setupFile, win::STARTF_USESHOWWINDOW | win::STARTF_FORCEONFEEDBACK);
    start.waitForInputIdle = true;
    return start;
}

StartResult StartProgram(const ProgramStart& start) {
    win::PROCESS_INFORMATION started;
    // With no application name given, the program is taken from the command line itself. The
    // failure text is fetched before any other call can replace the last error.
    if (!win::CreateProcessA(nullptr, start.commandLine, nullptr, nullptr, false,
                             start.creationFlags, nullptr, start.directory, start.startup, started))
        return {false, win::GetLastStartFailureA()};
    if (start.waitForInputIdle)
        win::WaitForInputIdle(started.hProcess, win::INFINITE);
    // Closing the handles does not end the program, which runs on by itself.
    win::CloseHandle(started.hThread);
    win::CloseHandle(started.hProcess);
    return {true, {}};
}

namespace {

std::optional<win::OwnDiscDrive> CopyOf(const win::OwnDiscDrive* discs) {
    return discs ? std::optional<win::OwnDiscDrive>(*discs) : std::nullopt;
}

} // namespace

StartResult RunEntry(std::string_view runFile, const std::vector<win::DosBoxSetting>& dosSettings,
                     const win::OwnDiscDrive* discs) {
    const auto start = RunStartOf(runFile);
    // A named object, so it lives until StartProgram has returned; a temporary would be destroyed
    // before the start.
    const win::OwnDosBoxSettings own(dosSettings, CopyOf(discs));
    return start ? StartProgram(*start) : StartResult{};
}

StartResult SetupEntry(std::string_view setupFile,
                       const std::vector<win::DosBoxSetting>& dosSettings,
                       const win::OwnDiscDrive* discs) {
    const auto start = SetupStartOf(setupFile);
    const win::OwnDosBoxSettings own(dosSettings, CopyOf(discs));
    return start ? StartProgram(*start) : StartResult{};
}

std::string StartFailureText(std::string_view entryName, std::string_view command,
                             const StartResult& result) {
    return "The entry " + std::string(entryName) + ": " + std::string(command) +
           " could not be started: " + result.failure;
}

std::string ProgramKindText(std::string_view command) {
    const auto parsed = win::ParseCommandLine(command);
    const auto file = parsed ? win::ToHostPath(parsed->program) : std::nullopt;
    std::error_code error;
    // The error_code form does not throw, so a path that cannot be examined also counts as
    // missing.
    if (!file || !std::filesystem::is_regular_file(*file, error))
        return "missing";
    constexpr std::array<std::pair<win::DWORD, const char*>, 5> kBinaryTypes = {{
        {win::SCS_DOS_BINARY, "DOS"},
        {win::SCS_WOW_BINARY, "16-bit Windows"},
        {win::SCS_32BIT_BINARY, "32-bit Windows"},
        {win::SCS_64BIT_BINARY, "64-bit Windows"},
        {win::SCS_OS216_BINARY, "OS/2"},
    }};
    win::DWORD type = 0;
    if (win::GetBinaryTypeA(parsed->program, type))
        for (const auto& [binaryType, text] : kBinaryTypes)
            if (binaryType == type)
                return text;
    // Reached when the binary type gave no text. Dos and Windows end as "unknown" here, since
    // their texts come only from the table above.
    switch (win::GetProgramKind(*file)) {
    case win::ProgramKind::Host:
        return "host";
    case win::ProgramKind::Batch:
        return "batch";
    case win::ProgramKind::Dos:
    case win::ProgramKind::Windows:
    case win::ProgramKind::Unknown:
        break;
    }
    return "unknown";
}
