/*
 * Walks the script once, carrying the copying state and the current section's two prefixes from
 * line to line, and records each copy without touching the disk.
 */
#include "installer/logic/script_copies.h"

#include "installer/logic/name_mapping.h"

ScriptPlan PlanScript(const LineList& script, const InstallDirectories& directories) {
    ScriptPlan plan;
    bool copying = false;
    std::string sourcePrefix;
    std::string targetPrefix;
    for (std::size_t i = 4; i < script.count(); ++i) {
        const std::string& line = script.at(i);
        if (line.empty()) {
            copying = false;
            continue;
        }
        // This must precede the header test: a ':' line met while copying is recorded with the old
        // section's prefixes, and only then replaces them.
        if (copying)
            plan.copies.push_back(
                {i, sourcePrefix + line, targetPrefix + MapFileName(line), targetPrefix});
        if (line.front() == ':') {
            targetPrefix = SectionTarget(std::string_view(line).substr(1), directories);
            // A drive's root (D:\ of a disc) has its backslash already.
            sourcePrefix =
                directories.source.ends_with('\\') ? directories.source : directories.source + '\\';
            copying = true;
        }
    }
    plan.lastTargetPrefix = std::move(targetPrefix);
    return plan;
}
