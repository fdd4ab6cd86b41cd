#include "remove/logic/leftovers.h"

#include "common/text_order.h"
#include "platform/drives.h"
#include "platform/find_files.h"
#include "platform/kept_files.h"
#include "remove/logic/batch_script.h"
#include "remove/logic/restore_backups.h"
#include "remove/logic/uninstall_log.h"
#include "remove/logic/written_files.h"

#include <set>
#include <unordered_set>
#include <vector>

namespace uninstall {
namespace {

std::string Counted(std::size_t count, std::string_view one) {
    return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

// The files and folders of the installation, by identity: what the log's
// entries name and the folders on the way to them.
class Installed {
  public:
    // With `written`, a file that a recorded setup wrote and that changed
    // since is the user's, and not added.
    void add(std::string_view path, const WrittenFiles* written = nullptr) {
        const auto full = win::GetFullPathNameA(path);
        if (!full)
            return;
        if (const auto file = win::GetFileInformationA(*full)) {
            if (written && written->ChangedSince(*full, file->stamp))
                return;
            named_.insert(file->id);
        }
        // From the deepest folder up; a folder already looked at has its
        // own folders looked at too, so every folder is looked at once.
        for (std::size_t slash = full->rfind('\\'); slash != std::string::npos && slash > 2;
             slash = full->rfind('\\', slash - 1)) {
            const auto [folder, isNew] = seen_.insert(full->substr(0, slash));
            if (!isNew)
                break;
            if (const auto id = win::GetFileId(*folder))
                onTheWay_.insert(*id);
        }
    }
    // A link on the way to a logged path is no folder of the installation.
    bool holds(const win::FoundFile& found) const {
        return named_.contains(found.id) ||
               (found.attributes == win::FILE_ATTRIBUTE_DIRECTORY && onTheWay_.contains(found.id));
    }

  private:
    std::set<win::FileId> named_;
    std::set<win::FileId> onTheWay_;
    std::unordered_set<std::string> seen_; // spellings, to look at each folder once
};

// Counts into leftovers what folder holds besides the installation's own
// files and folders, told apart by identity: a user's file whose name
// differs from an installed one only in case is the user's.
void CountFolder(const std::string& folder, const Installed& installed, Leftovers& leftovers) {
    for (const win::FoundFile& found :
         win::FindFiles(folder).value_or(std::vector<win::FoundFile>{})) {
        const bool isFolder = found.attributes == win::FILE_ATTRIBUTE_DIRECTORY;
        if (!installed.holds(found)) {
            ++(isFolder ? leftovers.folders : leftovers.files);
            if (!isFolder && CompareText(found.name, kLogName) == 0)
                leftovers.holdsAnotherLog = true;
        }
        // A name that Windows cannot spell cannot be entered; it is counted
        // as one.
        if (isFolder && !found.name.empty())
            CountFolder(folder + "\\" + found.name, installed, leftovers);
    }
}

} // namespace

Leftovers FindLeftovers(const LineList& un, std::string_view installDir) {
    const auto fullDir = win::GetFullPathNameA(installDir);
    if (!fullDir || IsDriveRoot(*fullDir))
        return {};
    Installed installed;
    const WrittenFiles written = WrittenFiles::Read(*fullDir);
    for (const std::string& entry : Entries(un)) {
        if (IsDirectoryEntry(entry))
            installed.add(DirectoryOfEntry(entry));
        else
            installed.add(entry, &written);
    }
    installed.add(*fullDir + "\\" + std::string(kLogName));
    installed.add(*fullDir + "\\remove.exe");
    for (const std::string& path : KeptFilesFolderPaths(*fullDir))
        installed.add(path);
    Leftovers leftovers;
    CountFolder(*fullDir, installed, leftovers);
    // A user's file that comes back into the folder is the user's.
    leftovers.files += KeptFilesInside(*fullDir);
    return leftovers;
}

std::string LeftoversQuestion(std::string_view installDir, const Leftovers& leftovers) {
    return "The folder " + std::string(installDir) + " holds " + Counted(leftovers.files, "file") +
           " and " + Counted(leftovers.folders, "folder") +
           " that the installation did not put there.\n\nDelete them too?";
}

} // namespace uninstall
