/*
 * Builds the help file's path once for the existence test and both engine calls, and stops at the
 * first that fails.
 */
#include "launcher/logic/help_command.h"

#include "platform/files.h"
#include "platform/help.h"

std::string HelpFilePath(std::string_view installDirectory) {
    return std::string(installDirectory) + "\\tess.hlp";
}

bool ShowHelp(const void* owner, std::string_view installDirectory) {
    const std::string helpFile = HelpFilePath(installDirectory);
    if (!win::FileExists(helpFile))
        return false;
    if (!win::WinHelpA(owner, helpFile, win::HELP_CONTENTS))
        return false;
    // Its result is ignored, as the contents were already asked for.
    win::WinHelpA(owner, helpFile, win::HELP_COMMAND, R"(JumpID("",""))");
    return true;
}
