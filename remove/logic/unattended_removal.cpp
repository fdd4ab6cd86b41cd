#include "remove/logic/unattended_removal.h"

#include "common/line_list.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "remove/logic/leftovers.h"
#include "remove/logic/restore_backups.h"
#include "remove/logic/uninstall.h"
#include "remove/logic/uninstall_log.h"

#include <set>
#include <vector>

namespace uninstall {
namespace {

bool Exists(const std::string& windowsPath) {
    return win::GetFileAttributesA(windowsPath) != win::INVALID_FILE_ATTRIBUTES;
}

// Everything the removal was to take away, in the log's order (the
// installation directory last), and the script.
std::vector<std::string> RemovedPaths(const LineList& un) {
    std::vector<std::string> paths;
    for (const std::string& entry : Entries(un))
        paths.push_back(IsDirectoryEntry(entry) ? DirectoryOfEntry(entry) : entry);
    paths.push_back(std::string(kBatchScriptPath));
    return paths;
}

int Remove(InstallDirRemoval unlogged, std::ostream& messages) {
    LineList un;
    un.loadFromFile(kLogName);
    const std::string installDir = win::RequireCurrentDirectory(255);
    RequireSafeLog(un);
    const InstallDirRemoval removal =
        FindLeftovers(un, installDir).empty() ? InstallDirRemoval::WholeTree : unlogged;
    // The user's files that the installer kept come back at logged paths.
    std::set<std::string> putBack;
    for (const KeptFile& kept : ReadKeptFiles(installDir))
        putBack.insert(kept.original);
    LineList batfile;
    Uninstall(un, batfile, installDir, removal, ScriptWait::UntilEnded);
    int status = 0;
    for (const std::string& path : RemovedPaths(un)) {
        if (!Exists(path) || putBack.contains(win::GetFullPathNameA(path).value_or(path)))
            continue;
        messages << "Not removed: " << win::AnsiToUtf8(path) << '\n';
        status = 1;
    }
    messages << std::flush;
    return status;
}

} // namespace

int RunUnattendedRemoval(InstallDirRemoval unlogged, std::ostream& messages) {
    try {
        return Remove(unlogged, messages);
    } catch (const std::exception& failure) {
        messages << win::AnsiToUtf8(failure.what()) << ".\n" << std::flush;
        return 1;
    }
}

} // namespace uninstall
