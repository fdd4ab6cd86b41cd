#include "installer/logic/setup_script.h"

#include "platform/failure.h"

void RequireCompleteScript(const LineList& ini) {
    const std::size_t count = ini.count();
    if (count >= CompleteScriptLines)
        return;
    throw win::Failure(std::string(SetupScriptName) + " has " + std::to_string(count) +
                       (count == 1 ? " line" : " lines") + "; a setup script needs at least " +
                       std::to_string(CompleteScriptLines) + " (lines 0 to " +
                       std::to_string(CompleteScriptLines - 1) + ")");
}

std::string DefaultDestination(const LineList& ini) {
    return "c:\\program files" + ini.at(0);
}

std::string StartMenuProgramsFolder(std::string_view windowsDirectory) {
    return std::string(windowsDirectory) + "\\Start Menu\\Programs";
}

void ReplaceStartMenuFolder(LineList& ini, std::string folder) {
    ini.remove(1);
    ini.insert(1, std::move(folder));
}
