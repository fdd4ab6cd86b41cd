#include "remove/logic/install_folder.h"

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/kept_folders.h"
#include "remove/logic/uninstall_log.h"

#include <optional>
#include <unordered_set>

namespace uninstall {
namespace {

// The folder itself, links followed, by identity.
std::optional<win::FileId> FolderId(const std::string& folder) {
    if (!win::DirectoryExists(folder))
        return std::nullopt;
    const std::vector<win::FileId> ids = win::GetFolderAndHolderIds(folder);
    return ids.empty() ? std::nullopt : std::optional(ids.front());
}

// The spelling the log gives the current directory: its directory line, or
// else the folder of a file entry, that leads to the current directory.
// The current directory itself when no line does.
std::string FolderAsLogged(const LineList& un, std::string_view currentDirectory) {
    const std::string current(currentDirectory);
    const auto id = FolderId(current);
    if (!id)
        return current;
    const std::vector<std::string> entries = Entries(un);
    std::vector<std::string> candidates;
    if (!entries.empty() && IsDirectoryEntry(entries.back()))
        candidates.push_back(DirectoryOfEntry(entries.back()));
    for (const std::string& entry : entries)
        if (const std::size_t slash = entry.find_last_of('\\');
            !IsDirectoryEntry(entry) && slash != std::string::npos)
            candidates.push_back(entry.substr(0, slash));
    std::unordered_set<std::string> tried;
    for (const std::string& candidate : candidates)
        if (tried.insert(candidate).second && FolderId(candidate) == id)
            return win::GetFullPathNameA(candidate).value_or(candidate);
    return current;
}

} // namespace

bool InstallFolderPlan::AsksAboutLeftovers() const {
    return kept.empty() && !isLink && !throughLink && !leftovers.empty();
}

InstallDirRemoval InstallFolderPlan::Removal(LeftoverAnswer answer) const {
    if (throughLink)
        return InstallDirRemoval::LeaveAlone;
    if (isLink)
        return InstallDirRemoval::RemoveLink;
    if (!kept.empty())
        return InstallDirRemoval::KeepFolder;
    if (leftovers.empty() || answer == LeftoverAnswer::Delete)
        return InstallDirRemoval::WholeTree;
    return InstallDirRemoval::OnlyWhenEmpty;
}

std::string InstallFolderPlan::ScriptFolder(std::string_view currentDirectory) const {
    return isLink || throughLink ? folder : std::string(currentDirectory);
}

std::string InstallFolderPlan::Notice() const {
    if (throughLink)
        return "The folder " + folder +
               " is reached through a linked folder: nothing in it is deleted.";
    if (isLink)
        return "The folder " + folder +
               " is a link: the link is removed, and the folder it leads to is kept with "
               "everything in it.";
    if (!kept.empty())
        return "The folder " + folder + " is kept: it is " + kept + ".";
    return {};
}

InstallFolderPlan PlanInstallFolder(const LineList& un, std::string_view currentDirectory) {
    InstallFolderPlan plan;
    plan.folder = FolderAsLogged(un, currentDirectory);
    // A name inside the folder passes through a link when the folder itself
    // or one above it is one; the folder's own path only when one above is.
    plan.throughLink = win::PassesThroughSymbolicLink(plan.folder);
    plan.isLink = !plan.throughLink &&
                  win::PassesThroughSymbolicLink(plan.folder + "\\" + std::string(kLogName));
    // Behind a link everything counts as the user's: nothing the log names
    // is reached there.
    plan.leftovers = FindLeftovers(un, currentDirectory);
    if (plan.isLink || plan.throughLink)
        return plan;
    if (IsDriveRoot(plan.folder))
        plan.kept = win::DescribeKeptReason(win::KeptReason::DriveFolder);
    else if (const auto reason = win::KeptFolders::Now().WhyKept(plan.folder))
        plan.kept = win::DescribeKeptReason(*reason);
    else if (plan.leftovers.holdsAnotherLog)
        plan.kept = "a folder that holds another installation's " + std::string(kLogName);
    return plan;
}

} // namespace uninstall
