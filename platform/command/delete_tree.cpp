#include "platform/command/delete_tree.h"

#include "platform/drives.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace command {
namespace {

// True when path is folder itself or lies somewhere below it.
bool IsSameOrBelow(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
           folder.end();
}

// True when deleting the tree at host would take a drive's whole folder with
// it, however the path reaches there: through another drive, through a
// linked folder on the way, or as "/" itself. The last name is kept as it is,
// since a link named directly is removed as a link.
bool HoldsADrive(const fs::path& host) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(host.parent_path(), error);
    const fs::path target =
        ((error ? host.parent_path() : folder) / host.filename()).lexically_normal();
    if (!target.has_relative_path())
        return true;
    const auto drives = win::GetDrives();
    return std::ranges::any_of(
        drives, [&](const win::Drive& drive) { return IsSameOrBelow(drive.host, target); });
}

} // namespace

DeleteTreeResult DeleteTree(std::string_view windowsPath) {
    const auto host = win::ToHostPath(windowsPath);
    if (!host)
        return DeleteTreeResult::NotFound;
    if (HoldsADrive(*host))
        return DeleteTreeResult::HoldsADrive;
    std::error_code error;
    // symlink_status: a link named directly is itself the thing to remove.
    if (!fs::exists(fs::symlink_status(*host, error)))
        return DeleteTreeResult::NotFound;
    // remove_all never follows symbolic links: a link is removed as a link.
    fs::remove_all(*host, error);
    return error ? DeleteTreeResult::Failed : DeleteTreeResult::Deleted;
}

} // namespace command
