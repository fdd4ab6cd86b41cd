#include "remove/logic/unattended_removal.h"

#include "common/line_list.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/kept_folders.h"
#include "remove/logic/restore_backups.h"
#include "remove/logic/uninstall.h"
#include "remove/logic/uninstall_log.h"

#include <set>
#include <unordered_map>
#include <vector>

namespace uninstall {
namespace {

bool Exists(const std::string& windowsPath) {
    return win::GetFileAttributesA(windowsPath) != win::INVALID_FILE_ATTRIBUTES;
}

// Whether a path is there after the removal. Nothing is left in a folder
// that is gone, so each folder is looked at once, and the files of a
// removed folder are not looked for one by one.
class StillThere {
  public:
    bool operator()(const std::string& windowsPath) {
        const std::size_t slash = windowsPath.find_last_of('\\');
        if (slash != std::string::npos && slash > 2) { // not in a drive's own folder
            const auto [place, isNew] = folders_.try_emplace(windowsPath.substr(0, slash), false);
            // The look below adds folders: the entry itself stays where it
            // is, an iterator to it need not.
            auto& [folder, there] = *place;
            if (isNew)
                there = (*this)(folder);
            if (!there)
                return false;
        }
        return Exists(windowsPath);
    }

  private:
    std::unordered_map<std::string, bool> folders_;
};

// What stayed, with its last name as the disk spells it: a logged name finds
// a file of another letter case too, and that file is the one that stayed.
std::string AsOnDisk(const std::string& windowsPath) {
    const auto host = win::ToHostPath(windowsPath);
    const std::size_t slash = windowsPath.find_last_of('\\');
    if (!host || slash == std::string::npos || slash + 1 == windowsPath.size())
        return windowsPath;
    return windowsPath.substr(0, slash + 1) + win::Utf8ToAnsi(host->filename().string());
}

// Everything the removal was to take away, in the log's order (the
// installation directory last), and the script. A directory that the
// stand-in keeps (the Windows directory of a script whose last section
// copied there) was never the installation's to take.
std::vector<std::string> RemovedPaths(const LineList& un) {
    const win::KeptFolders kept = win::KeptFolders::Now();
    std::vector<std::string> paths;
    for (const std::string& entry : Entries(un)) {
        if (!IsDirectoryEntry(entry))
            paths.push_back(entry);
        else if (std::string folder = DirectoryOfEntry(entry); !kept.WhyKept(folder))
            paths.push_back(std::move(folder));
    }
    paths.push_back(std::string(kBatchScriptPath));
    return paths;
}

std::string LogPath(const std::string& installDir) {
    return installDir + (IsDriveRoot(installDir) ? "" : "\\") + std::string(kLogName);
}

int Remove(LeftoverAnswer unlogged, std::ostream& messages) {
    const std::string installDir = win::RequireCurrentDirectory(255);
    LineList un;
    un.loadFromFile(LogPath(installDir));
    RequireSafeLog(un);
    // The user's files that the installer kept come back at logged paths.
    std::set<std::string> putBack;
    for (const KeptFile& kept : ReadKeptFiles(installDir))
        putBack.insert(kept.original);
    const InstallFolderPlan plan = PlanInstallFolder(un, installDir);
    const std::vector<std::string> removed = RemovedPaths(un);
    LineList batfile;
    const std::vector<std::string> keptBeside = Uninstall(
        un, batfile, plan.ScriptFolder(installDir), plan.Removal(unlogged), ScriptWait::UntilEnded);
    int status = 0;
    for (const std::string& message : keptBeside) {
        messages << win::AnsiToUtf8(message) << ".\n";
        status = 1;
    }
    const std::string notice = plan.Notice();
    if (!notice.empty()) {
        messages << win::AnsiToUtf8(notice) << '\n';
        status = 1;
    }
    StillThere stillThere;
    for (const std::string& path : removed) {
        if (!stillThere(path) || putBack.contains(win::GetFullPathNameA(path).value_or(path)))
            continue;
        messages << "Not removed: " << win::AnsiToUtf8(AsOnDisk(path)) << '\n';
        status = 1;
    }
    messages << std::flush;
    return status;
}

} // namespace

int RunUnattendedRemoval(LeftoverAnswer unlogged, std::ostream& messages) {
    try {
        return Remove(unlogged, messages);
    } catch (const std::exception& failure) {
        messages << win::AnsiToUtf8(failure.what()) << ".\n" << std::flush;
        return 1;
    }
}

} // namespace uninstall
