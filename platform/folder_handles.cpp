#include "platform/folder_handles_internal.h"

#include "platform/drives.h"
#include "platform/host_names_internal.h"
#include "platform/host_paths_internal.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace win::detail {
namespace {

constexpr int kHoldFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The sub-folder of an open folder that a host name names, opened without
// following a link: a link or a file there gives no folder.
UniqueFd EnterFolder(int folder, const std::string& hostName) {
    return UniqueFd(openat(folder, hostName.c_str(), kHoldFlags | O_NOFOLLOW));
}

std::optional<struct stat> LinkStatusIn(int folder, const std::string& name) {
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info;
}

} // namespace

FileId IdOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::optional<std::vector<std::string>> NamesIn(int folder) {
    const int readable = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = readable < 0 ? nullptr : fdopendir(readable);
    if (!dir) {
        if (readable >= 0)
            close(readable);
        return std::nullopt;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    const bool complete = errno == 0;
    closedir(dir);
    if (!complete)
        return std::nullopt;
    return names;
}

std::string FindEntryIn(int folder, std::string_view windowsName) {
    const std::string exact = ToHostName(windowsName);
    if (LinkStatusIn(folder, exact))
        return exact;
    std::string found;
    for (const std::string& name : NamesIn(folder).value_or(std::vector<std::string>{}))
        if (SameWindowsName(ToWindowsName(name), windowsName) && (found.empty() || name < found))
            found = name;
    return found;
}

std::optional<HeldName> HoldName(std::string_view windowsPath) {
    const auto names = ResolveNamesBelowDrive(windowsPath);
    if (!names)
        return std::nullopt;
    HeldName held{UniqueFd(open(names->driveFolder.c_str(), kHoldFlags)), {}, std::nullopt};
    if (!held.folder)
        return std::nullopt;
    if (names->hostNames.empty()) {
        struct stat info {};
        if (fstat(held.folder.get(), &info) != 0)
            return std::nullopt;
        held.status = info;
        return held;
    }
    const std::size_t last = names->hostNames.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        UniqueFd next = EnterFolder(held.folder.get(), names->hostNames[i]);
        // The lookup found this folder under another spelling than the one
        // there now: the folder itself is asked.
        if (!next && errno == ENOENT && names->foldersFound) {
            const std::string name = FindEntryIn(held.folder.get(), names->windowsNames[i]);
            if (!name.empty())
                next = EnterFolder(held.folder.get(), name);
        }
        if (!next)
            return std::nullopt;
        held.folder = std::move(next);
    }
    held.name = names->hostNames[last];
    held.status = LinkStatusIn(held.folder.get(), held.name);
    if (!held.status && errno == ENOENT && names->foldersFound && !names->lastMissing) {
        if (std::string name = FindEntryIn(held.folder.get(), names->windowsNames[last]);
            !name.empty()) {
            held.name = std::move(name);
            held.status = LinkStatusIn(held.folder.get(), held.name);
        }
    }
    return held;
}

std::vector<FileId> FolderAndHolders(int folder) {
    std::vector<FileId> ids;
    UniqueFd current(openat(folder, ".", kHoldFlags));
    struct stat info {};
    while (current && fstat(current.get(), &info) == 0) {
        const FileId id = IdOf(info);
        if (!ids.empty() && ids.back() == id)
            break; // ".." of the top is the top itself
        ids.push_back(id);
        current.reset(openat(current.get(), "..", kHoldFlags));
    }
    return ids;
}

std::set<FileId> DriveFolders() {
    std::set<FileId> ids;
    for (const Drive& drive : GetDrives()) {
        struct stat info {};
        if (stat(drive.host.c_str(), &info) == 0)
            ids.insert(IdOf(info));
    }
    return ids;
}

std::set<FileId> DriveFoldersAndHolders() {
    std::set<FileId> ids;
    for (const Drive& drive : GetDrives()) {
        const UniqueFd folder(open(drive.host.c_str(), kHoldFlags));
        if (folder)
            for (const FileId& id : FolderAndHolders(folder.get()))
                ids.insert(id);
    }
    return ids;
}

} // namespace win::detail
