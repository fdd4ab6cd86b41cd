#include "platform/progman/start_item.h"

#include "platform/failure.h"
#include "platform/processes.h"
#include "platform/progman/program_groups.h"
#include "platform/shell_links.h"

#include <string>

namespace progman {

void StartItem(std::string_view group, std::string_view item) {
    const std::string linkPath =
        ProgramsFolder() + "\\" + std::string(group) + "\\" + std::string(item) + ".lnk";
    const auto link = win::ReadShellLink(linkPath);
    if (!link)
        throw win::Failure("Cannot open file " + linkPath);
    std::string commandLine = "\"" + link->targetPath + "\"";
    if (!link->arguments.empty())
        commandLine += " " + link->arguments;
    win::STARTUPINFOA startup;
    startup.cb = 68;
    startup.dwFlags = win::STARTF_USESHOWWINDOW;
    startup.wShowWindow = win::SW_SHOWNORMAL;
    win::PROCESS_INFORMATION started;
    if (!win::CreateProcessA(nullptr, commandLine, nullptr, nullptr, false, 0, nullptr,
                             link->workingDirectory, startup, started))
        throw win::Failure("Cannot run " + commandLine);
    win::CloseHandle(started.hThread);
    win::CloseHandle(started.hProcess);
}

} // namespace progman
