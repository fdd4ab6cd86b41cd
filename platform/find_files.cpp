#include "platform/find_files.h"

#include "platform/drives.h"
#include "platform/folder_handles_internal.h"
#include "platform/host_names_internal.h"
#include "platform/host_paths_internal.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace win {
namespace {

// Expects a status taken without following links; otherwise a link would show up as its target.
DWORD AttributesOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return FILE_ATTRIBUTE_REPARSE_POINT;
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_NORMAL;
}

} // namespace

std::optional<std::vector<FoundFile>> FindFiles(std::string_view folder) {
    const auto host = ToHostPath(folder);
    if (!host)
        return std::nullopt;
    const UniqueFd opened(open(host->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const auto names = opened ? detail::NamesIn(opened.get()) : std::nullopt;
    if (!names)
        return std::nullopt;
    std::vector<FoundFile> found;
    found.reserve(names->size());
    for (const std::string& hostName : *names) {
        struct stat info {};
        if (fstatat(opened.get(), hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the folder was read
        std::string name = detail::ToWindowsName(hostName);
        // The entry is still reported, nameless, so a caller can see that the folder is not empty.
        if (!detail::IsWindowsName(name))
            name.clear();
        found.push_back({std::move(name), AttributesOf(info), detail::IdOf(info)});
    }
    return found;
}

bool PassesThroughSymbolicLink(std::string_view path) {
    const auto folder = detail::ResolveHoldingFolder(path);
    return folder && folder->throughLink;
}

std::optional<FileId> GetFileId(std::string_view path) {
    const auto held = detail::HoldName(path, detail::FolderHold::ReuseLast);
    if (!held || !held->status)
        return std::nullopt;
    return detail::IdOf(*held->status);
}

std::optional<FileId> GetHostFileId(const fs::path& hostPath) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0)
        return std::nullopt;
    return detail::IdOf(info);
}

std::vector<FileId> GetFolderAndHolderIds(std::string_view folder) {
    const auto host = ToHostPath(folder);
    if (!host)
        return {};
    // Climbs until a folder opens: for /x/a/b with only /x present, two opens fail and the third
    // succeeds. The root is its own parent, so without the break below a failure there would loop
    // forever.
    for (fs::path nearest = *host; !nearest.empty(); nearest = nearest.parent_path()) {
        const UniqueFd opened(open(nearest.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (opened)
            return detail::FolderAndHolders(opened.get());
        if (nearest == nearest.root_path())
            break;
    }
    return {};
}

} // namespace win
