/*
 * Starts programs with CreateProcessA and throws when that fails. StartItem turns a group's
 * shortcut into a command line and hands it to StartCommandLine, which makes the call.
 */
#include "platform/progman/start_item.h"

#include "platform/failure.h"
#include "platform/processes.h"
#include "platform/progman/item_properties.h"
#include "platform/shell_links.h"

#include <string>

namespace progman {

void StartItem(std::string_view group, std::string_view item) {
    const std::string linkPath = ItemLinkPath(group, item);
    const auto link = win::ReadShellLink(linkPath);
    if (!link)
        throw win::Failure("Cannot open file " + linkPath);
    // The quotes keep a target with blanks in one piece: "C:\My Apps\EDIT.EXE" A.TXT.
    std::string commandLine = "\"" + link->targetPath + "\"";
    if (!link->arguments.empty())
        commandLine += " " + link->arguments;
    StartCommandLine(commandLine, link->workingDirectory, false);
}

void StartCommandLine(std::string_view commandLine, std::string_view directory, bool minimized) {
    win::STARTUPINFOA startup;
    startup.cb = 68;
    // Without this flag wShowWindow would be ignored.
    startup.dwFlags = win::STARTF_USESHOWWINDOW;
    startup.wShowWindow = minimized ? win::SW_SHOWMINNOACTIVE : win::SW_SHOWNORMAL;
    win::PROCESS_INFORMATION started;
    if (!win::CreateProcessA(nullptr, commandLine, nullptr, nullptr, false, 0, nullptr, directory,
                             startup, started))
        throw win::Failure("Cannot run " + std::string(commandLine));
    // Closing the handles does not end the program; it only means that nobody here waits for it.
    win::CloseHandle(started.hThread);
    win::CloseHandle(started.hProcess);
}

} // namespace progman
