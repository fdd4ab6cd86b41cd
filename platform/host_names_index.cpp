// The folder index behind case-insensitive lookups: for each folder looked
// into, its entries by folded Windows name. The kernel reports every name
// created, renamed or deleted in a watched folder (inotify) before the call
// that made the change returns, by whichever process, so the index read
// after those reports agrees with the folder to the last change, however
// close together the changes come. The folder's modification time could not
// promise that: two changes within one clock tick leave the same time.

#include "platform/host_names_internal.h"

#include "platform/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace win::detail {
namespace {

// Folders indexed at once; the one used longest ago makes way for a new one.
constexpr std::size_t kMaxIndexedFolders = 64;

constexpr uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

// Local file systems, whose every change goes through this kernel and is
// reported. A network or user-space file system may change behind its back.
bool ReportsEveryChange(const fs::path& folder) {
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0)
        return false;
    switch (static_cast<uint32_t>(info.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0x9123683E: // btrfs
    case 0x58465342: // xfs
    case 0x794C7630: // overlay
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0x4D44:     // fat
    case 0x2011BAB0: // exfat
    case 0x7366746E: // ntfs3
        return true;
    default:
        return false;
    }
}

// The host names of one folder, by folded Windows name.
struct FolderIndex {
    dev_t device = 0;
    ino_t inode = 0;
    uint64_t lastUse = 0;
    std::unordered_map<std::string, std::vector<std::string>> names;

    void add(const std::string& hostName) {
        auto& spellings = names[FoldWindowsName(ToWindowsName(hostName))];
        if (std::ranges::find(spellings, hostName) == spellings.end())
            spellings.push_back(hostName);
    }
    void remove(const std::string& hostName) {
        const auto found = names.find(FoldWindowsName(ToWindowsName(hostName)));
        if (found == names.end())
            return;
        std::erase(found->second, hostName);
        if (found->second.empty())
            names.erase(found);
    }
    fs::path find(const std::string& foldedName) const {
        const auto found = names.find(foldedName);
        if (found == names.end())
            return {};
        return *std::ranges::min_element(found->second);
    }
};

class FolderIndexes {
  public:
    std::optional<fs::path> find(const fs::path& folder, const std::string& foldedName) {
        const std::lock_guard lock(mutex_);
        if (!watcher_)
            return std::nullopt;
        applyReportedChanges();
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return fs::path();
        FolderIndex* index = nullptr;
        if (const auto watch = byFolder_.find({info.st_dev, info.st_ino}); watch != byFolder_.end())
            index = &byWatch_.at(watch->second);
        else
            index = build(folder);
        if (!index)
            return std::nullopt;
        index->lastUse = ++useCount_;
        return index->find(foldedName);
    }

  private:
    // Reads the folder after its watch is in place: a change made while it
    // is read is then both maybe seen and surely reported, and applying the
    // report again does no harm, since the last report of a name decides.
    FolderIndex* build(const fs::path& folder) {
        if (!ReportsEveryChange(folder))
            return nullptr;
        UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        if (!fd || fstat(fd.get(), &info) != 0)
            return nullptr;
        makeRoom();
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        const int watch = inotify_add_watch(watcher_.get(), self.c_str(), kWatchedChanges);
        if (watch < 0)
            return nullptr;
        FolderIndex index{info.st_dev, info.st_ino, 0, {}};
        DIR* dir = fdopendir(fd.release());
        if (!dir) {
            forget(watch);
            return nullptr;
        }
        errno = 0;
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                index.add(std::string(name));
        }
        const bool complete = errno == 0;
        closedir(dir);
        if (!complete) {
            forget(watch);
            return nullptr;
        }
        if (byWatch_.contains(watch)) // the same folder, met under another identity
            forget(watch);
        byFolder_[{index.device, index.inode}] = watch;
        return &(byWatch_[watch] = std::move(index));
    }

    void applyReportedChanges() {
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t got = read(watcher_.get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return; // nothing more reported (EAGAIN)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                apply(*event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            // A read gives every queued report that fits; room left over
            // means the queue was empty.
            if (static_cast<std::size_t>(got) + sizeof(inotify_event) + NAME_MAX + 1 <=
                sizeof buffer)
                return;
        }
    }

    void apply(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) {
            // Reports were lost: no index can be trusted any more.
            while (!byWatch_.empty())
                forget(byWatch_.begin()->first);
            return;
        }
        const auto found = byWatch_.find(event.wd);
        if (found == byWatch_.end())
            return;
        if (event.mask & (IN_DELETE_SELF | IN_IGNORED | IN_UNMOUNT)) {
            forget(event.wd);
            return;
        }
        if (event.len == 0)
            return;
        const std::string name(event.name); // NUL-padded
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
            found->second.add(name);
        else if (event.mask & (IN_DELETE | IN_MOVED_FROM))
            found->second.remove(name);
    }

    void makeRoom() {
        if (byWatch_.size() < kMaxIndexedFolders)
            return;
        const auto oldest = std::ranges::min_element(
            byWatch_, {}, [](const auto& entry) { return entry.second.lastUse; });
        forget(oldest->first);
    }

    void forget(int watch) {
        if (const auto found = byWatch_.find(watch); found != byWatch_.end()) {
            byFolder_.erase({found->second.device, found->second.inode});
            byWatch_.erase(found);
        }
        inotify_rm_watch(watcher_.get(), watch);
    }

    std::mutex mutex_;
    UniqueFd watcher_{inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
    std::unordered_map<int, FolderIndex> byWatch_;
    std::map<std::pair<dev_t, ino_t>, int> byFolder_;
    uint64_t useCount_ = 0;
};

} // namespace

std::optional<fs::path> FindInFolderIndex(const fs::path& folder, std::string_view foldedName) {
    static FolderIndexes indexes;
    return indexes.find(folder, std::string(foldedName));
}

} // namespace win::detail
