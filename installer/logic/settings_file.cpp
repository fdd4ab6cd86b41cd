/*
 * Builds the settings file's path and its lines in memory from the script, which it only reads,
 * and leaves saving them to the caller.
 */
#include "installer/logic/settings_file.h"

std::string SettingsFilePath(const std::string& windowsDirectory, const LineList& script) {
    return windowsDirectory + '\\' + script.at(4) + ".ini";
}

LineList BuildSettingsFile(const LineList& script, const std::string& destination,
                           const std::string& windowsDirectory) {
    LineList settings;
    settings.add(":run");
    settings.add(destination);
    for (std::size_t k = 0; k < script.count(); ++k) {
        if (script.at(k) != ":ini")
            continue;
        for (std::size_t entry = k + 1; entry < script.count(); ++entry) {
            const std::string& line = script.at(entry);
            // The outer scan resumes just after the opening ":ini", so a second ":ini" that ends
            // this section still opens its own.
            if (line.starts_with(':'))
                break;
            if (line.starts_with('>'))
                settings.add(windowsDirectory);
            else if (line.starts_with('~'))
                settings.add(destination + line.substr(1));
        }
    }
    return settings;
}
