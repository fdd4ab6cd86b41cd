#include "platform/command/delete_tree.h"

#include "platform/drives.h"
#include "platform/running_programs.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

// Deletes what lies at host and below it, read-only files included, and
// leaves the program file of a running process with the folders that hold
// it, as Windows does: a file in use cannot be deleted. A symbolic link is
// removed as a link and never followed. False when anything stayed.
bool DeleteWhatMayGo(const fs::path& host, const win::RunningPrograms& running) {
    struct stat entry {};
    if (lstat(host.c_str(), &entry) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(entry.st_mode)) {
        if (S_ISREG(entry.st_mode) && running.Holds(entry.st_dev, entry.st_ino))
            return false;
        return unlink(host.c_str()) == 0 || errno == ENOENT;
    }
    bool all = true;
    std::error_code error;
    for (fs::directory_iterator it(host, error), end; !error && it != end; it.increment(error))
        all = DeleteWhatMayGo(it->path(), running) && all;
    return !error && all && rmdir(host.c_str()) == 0;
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
    return DeleteWhatMayGo(*host, win::RunningPrograms::Now()) ? DeleteTreeResult::Deleted
                                                               : DeleteTreeResult::Failed;
}

} // namespace command
