#include "remove/logic/install_folder.h"

#include "platform/drives.h"
#include "platform/find_files.h"
#include "platform/kept_folders.h"
#include "remove/logic/uninstall_log.h"

namespace uninstall {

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

std::string InstallFolderPlan::Notice(std::string_view installDir) const {
    const std::string folder(installDir);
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

InstallFolderPlan PlanInstallFolder(const LineList& un, std::string_view installDir) {
    InstallFolderPlan plan;
    const std::string folder(installDir);
    // A name inside the folder passes through a link when the folder itself
    // or one above it is one; the folder's own path only when one above is.
    plan.throughLink = win::PassesThroughSymbolicLink(folder);
    plan.isLink =
        !plan.throughLink && win::PassesThroughSymbolicLink(folder + "\\" + std::string(kLogName));
    plan.leftovers = FindLeftovers(un, installDir);
    if (plan.isLink || plan.throughLink)
        return plan;
    if (IsDriveRoot(folder))
        plan.kept = win::DescribeKeptReason(win::KeptReason::DriveFolder);
    else if (const auto reason = win::KeptFolders::Now().WhyKept(folder))
        plan.kept = win::DescribeKeptReason(*reason);
    else if (plan.leftovers.holdsAnotherLog)
        plan.kept = "a folder that holds another installation's " + std::string(kLogName);
    return plan;
}

} // namespace uninstall
