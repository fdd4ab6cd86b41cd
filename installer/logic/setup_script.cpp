/*
 * Builds the script's path and the folders derived from it, and swaps the Start Menu folder within
 * the loaded script.
 */
#include "installer/logic/setup_script.h"

std::string SetupScriptPath(std::string_view folder) {
    std::string path(folder);
    if (!path.ends_with('\\'))
        path += '\\';
    return path + SetupScriptName;
}

std::string DefaultDestination(const LineList& ini) {
    return "c:\\program files" + ini.at(0);
}

std::string StartMenuProgramsFolder(std::string_view windowsDirectory) {
    return std::string(windowsDirectory) + "\\Start Menu\\Programs";
}

void ReplaceStartMenuFolder(LineList& ini, std::string folder) {
    // One line out and one in at the same place keeps every later line's number.
    ini.remove(1);
    ini.insert(1, std::move(folder));
}
