#include "platform/command/delete_tree.h"

#include "platform/drives.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace command {
namespace {

// "X:\" is what the full path of a drive's root looks like.
bool IsDriveRoot(std::string_view windowsPath) {
    const auto full = win::GetFullPathNameA(windowsPath);
    return full && full->size() == 3 && (*full)[1] == ':' && (*full)[2] == '\\';
}

} // namespace

DeleteTreeResult DeleteTree(std::string_view windowsPath) {
    if (IsDriveRoot(windowsPath))
        return DeleteTreeResult::DriveRoot;
    const auto host = win::ToHostPath(windowsPath);
    if (!host)
        return DeleteTreeResult::NotFound;
    std::error_code error;
    // symlink_status: a link named directly is itself the thing to remove.
    if (!fs::exists(fs::symlink_status(*host, error)))
        return DeleteTreeResult::NotFound;
    // remove_all never follows symbolic links: a link is removed as a link.
    fs::remove_all(*host, error);
    return error ? DeleteTreeResult::Failed : DeleteTreeResult::Deleted;
}

} // namespace command
