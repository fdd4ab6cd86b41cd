#include "installer/logic/source_guard.h"

#include "installer/logic/script_copies.h"
#include "installer/logic/setup_script.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/find_files.h"

#include <algorithm>
#include <set>

namespace {

// The folder that a file's path writes into: up to its last backslash or
// drive colon, the current directory for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t last = path.find_last_of("\\:");
    return last == std::string::npos ? "." : path.substr(0, last + 1);
}

std::string FullPath(const std::string& path) {
    return win::GetFullPathNameA(path).value_or(path);
}

class SourceFolder {
  public:
    SourceFolder(win::FileId id, std::string name) : id_(id), name_(std::move(name)) {}

    // Whether the folder was judged already: a script copies many files
    // into the same few folders.
    bool Judged(const std::string& folder) const { return checked_.contains(folder); }

    // Raises the refusal, beginning with `what`, when the folder is the
    // source folder or lies below it.
    void RefuseInside(const std::string& folder, const std::string& what) {
        if (!checked_.insert(folder).second)
            return;
        const std::vector<win::FileId> holders = win::GetFolderAndHolderIds(folder);
        if (std::ranges::find(holders, id_) != holders.end())
            throw win::Failure(what + " lies in the source folder " + name_ +
                               "; an installation never writes into its media");
    }

  private:
    win::FileId id_;
    std::string name_;
    std::set<std::string> checked_;
};

} // namespace

void RefuseWritingIntoSource(const LineList& script, const InstallDirectories& directories,
                             std::string_view group) {
    if (!win::DirectoryExists(directories.source))
        return;
    const std::vector<win::FileId> sourceIds = win::GetFolderAndHolderIds(directories.source);
    if (sourceIds.empty())
        return;
    SourceFolder source(sourceIds.front(), FullPath(directories.source));
    source.RefuseInside(directories.destination,
                        "The destination directory " + FullPath(directories.destination));
    source.RefuseInside(directories.windows, "The Windows directory " + directories.windows);
    const std::string system = directories.windows + "\\system";
    source.RefuseInside(system, "The Windows system directory " + system);
    const std::string groupFolder =
        StartMenuProgramsFolder(directories.windows) + '\\' + std::string(group);
    source.RefuseInside(groupFolder, "The Start Menu folder " + groupFolder);
    for (const ScriptCopy& copy : PlanScript(script, directories).copies) {
        const std::string folder = FolderOf(copy.destination);
        if (!source.Judged(folder) && win::FileExists(copy.source))
            source.RefuseInside(folder, "Line " + std::to_string(copy.line) +
                                            " of the setup script copies to " +
                                            FullPath(copy.destination) + ", which");
    }
}
