#include "platform/folder_handles_internal.h"

#include "platform/disc_copies.h"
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

// The drive's folder and, below it, the folders that the first `count`
// names lead to, entered one at a time; an empty handle where that fails.
UniqueFd WalkToFolder(const NamesBelowDrive& names, std::size_t count) {
    UniqueFd folder(open(names.driveFolder.c_str(), kHoldFlags));
    for (std::size_t i = 0; folder && i < count; ++i) {
        UniqueFd next = EnterFolder(folder.get(), names.hostNames[i]);
        // The lookup found this folder under another spelling than the one
        // there now: the folder itself is asked.
        if (!next && errno == ENOENT && names.foldersFound) {
            const std::string name = FindEntryIn(folder.get(), names.windowsNames[i]);
            if (!name.empty())
                next = EnterFolder(folder.get(), name);
        }
        folder = std::move(next);
    }
    return folder;
}

// The folder that the last HoldName with FolderHold::ReuseLast held on this
// thread, and its identity when it was held.
struct LastHeldFolder {
    std::pair<dev_t, ino_t> identity{};
    std::shared_ptr<const HeldFolder> folder;
};
thread_local LastHeldFolder lastHeld;

} // namespace

HeldFolder::HeldFolder(UniqueFd opened)
    : fd(std::move(opened)), writeProtected(IsWriteProtectedFolderFd(fd.get())) {}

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

std::optional<HeldName> HoldName(std::string_view windowsPath, FolderHold hold) {
    // The last name is looked at in the held folder itself: as typed first,
    // which is what a lookup finds whenever that spelling is there.
    const auto names = ResolveNamesBelowDrive(windowsPath, LastName::AsTyped);
    if (!names)
        return std::nullopt;
    HeldName held;
    if (names->hostNames.empty()) {
        UniqueFd drive(open(names->driveFolder.c_str(), kHoldFlags));
        struct stat info {};
        if (!drive || fstat(drive.get(), &info) != 0)
            return std::nullopt;
        held.folder = std::make_shared<const HeldFolder>(std::move(drive));
        held.status = info;
        return held;
    }
    const std::size_t last = names->hostNames.size() - 1;
    const auto& holder = names->holdingFolder;
    const bool reuse = hold == FolderHold::ReuseLast && holder;
    if (reuse && lastHeld.folder && lastHeld.identity == *holder) {
        held.folder = lastHeld.folder;
    } else {
        UniqueFd walked = WalkToFolder(*names, last);
        if (!walked)
            return std::nullopt;
        struct stat info {};
        const bool same = reuse && fstat(walked.get(), &info) == 0 &&
                          std::pair(info.st_dev, info.st_ino) == *holder;
        held.folder = std::make_shared<const HeldFolder>(std::move(walked));
        if (same)
            lastHeld = {*holder, held.folder};
    }
    // True when the folder holds no entry of that name.
    const auto tryName = [&held](std::string name) {
        held.name = std::move(name);
        held.status = LinkStatusIn(held.folderFd(), held.name);
        return !held.status && errno == ENOENT;
    };
    if (!tryName(names->hostNames[last]) || !names->foldersFound)
        return held;
    // Another spelling, as the lookup finds it; where the lookup's knowledge
    // of the folder is behind the folder itself, the folder is asked.
    const auto lookedUp = ResolveNamesBelowDrive(windowsPath);
    if (!lookedUp || lookedUp->lastMissing || lookedUp->hostNames.size() != last + 1)
        return held;
    if (lookedUp->hostNames[last] != held.name && !tryName(lookedUp->hostNames[last]))
        return held;
    if (std::string name = FindEntryIn(held.folderFd(), names->windowsNames[last]); !name.empty())
        tryName(std::move(name));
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
