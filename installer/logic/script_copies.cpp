#include "installer/logic/script_copies.h"

#include "installer/logic/name_mapping.h"

std::vector<ScriptCopy> ScriptCopies(const LineList& script,
                                     const InstallDirectories& directories) {
    std::vector<ScriptCopy> copies;
    bool copying = false;
    std::string sourcePrefix;
    std::string targetPrefix;
    for (std::size_t i = 4; i < script.count(); ++i) {
        const std::string& line = script.at(i);
        if (line.empty()) {
            copying = false;
            continue;
        }
        if (copying)
            copies.push_back({i, sourcePrefix + line, targetPrefix + MapFileName(line)});
        if (line.front() == ':') {
            targetPrefix = SectionTarget(std::string_view(line).substr(1), directories);
            sourcePrefix = directories.source + '\\';
            copying = true;
        }
    }
    return copies;
}
