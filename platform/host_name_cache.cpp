// What the kernel reports about the folders that paths are resolved through,
// so that a case-insensitive path costs no reading of folders and, in the
// usual case, no looking at them at all.
//
// The kernel reports every name created, renamed or deleted in a watched
// folder (inotify) before the call that made the change returns, by
// whichever process, so what is kept here and corrected by those reports
// agrees with the folders to the last change, however close together the
// changes come. The folders' modification times could not promise that: two
// changes within one clock tick leave the same time.
//
// Kept, for each watched folder: the sub-folders that paths went through
// (by the name asked), and once a name was missing there, every name of the
// folder (its index). A drive's folder and the root's drives file are
// trusted without looking at them while the names on their own paths, from
// "/" down, are reported unchanged (guards).
//
// Two things the reports do not tell apart, and how they are handled:
// - A name moved away may still be there: an exchange of two names
//   (renameat2 with RENAME_EXCHANGE) is reported as two moves, each name
//   moved away and moved in, exactly like two renames one after the other.
//   A name reported moved away is therefore kept as "unsure" and looked at
//   (one lstat) before an answer depends on it.
// - A file system mounted on a folder, or taken away from it, is not
//   reported by inotify at all. The mount table is watched instead
//   (/proc/self/mountinfo signals every change), and any change drops
//   everything kept.

#include "platform/host_names_internal.h"

#include "platform/ansi.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace win::detail {
namespace {

// Folders watched at once; the one used longest ago makes way for a new one.
constexpr std::size_t kMaxWatchedFolders = 256;

constexpr uint32_t kFolderChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR | IN_MASK_ADD;
// A name on a guarded path going away or being replaced.
constexpr uint32_t kPathChanges =
    IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_MASK_ADD;
// A guarded file changing in any way.
constexpr uint32_t kFileChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                  IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR | IN_MASK_ADD;

// Local file systems, whose every change goes through this kernel and is
// reported. A network or user-space file system may change behind its back.
bool ReportsEveryChange(int folder) {
    struct statfs info {};
    if (fstatfs(folder, &info) != 0)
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

EntryKind KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

EntryKind KindOfDirent(unsigned char type) {
    switch (type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        return EntryKind::Link;
    case DT_UNKNOWN:
        return EntryKind::Unknown;
    default:
        return EntryKind::Other;
    }
}

std::string FoldedHostName(const std::string& hostName) {
    return FoldWindowsName(Utf8ToAnsi(hostName));
}

struct Identity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const Identity&) const = default;
};

Identity IdentityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

struct Entry {
    std::string hostName;
    EntryKind kind;
    // Reported moved away, which an exchange of two names also reports for
    // names that stay: to be looked at before it is trusted.
    bool unsure = false;
};

// Every name of a folder, by folded Windows name: one node a name, since
// most folded names have a single spelling.
struct NameIndex {
    std::unordered_multimap<std::string, Entry> names;
    std::size_t unsure = 0; // entries whose unsure is set

    void add(const std::string& folded, const std::string& hostName, EntryKind kind) {
        if (Entry* entry = named(folded, hostName)) {
            entry->kind = kind;
            setSure(*entry);
            return;
        }
        names.emplace(folded, Entry{hostName, kind});
    }
    void remove(const std::string& folded, const std::string& hostName) {
        for (auto [at, end] = names.equal_range(folded); at != end; ++at) {
            if (at->second.hostName == hostName) {
                setSure(at->second);
                names.erase(at);
                return;
            }
        }
    }
    void movedAway(const std::string& folded, const std::string& hostName) {
        if (Entry* entry = named(folded, hostName); entry && !entry->unsure) {
            entry->unsure = true;
            ++unsure;
        }
    }
    void setSure(Entry& entry) {
        if (entry.unsure) {
            entry.unsure = false;
            --unsure;
        }
    }
    // Unsure entries left by names that really went (a file renamed into
    // place, say) would pile up: past this many the index is read again.
    bool tooUnsure() const { return unsure > 64 + names.size() / 2; }
    // The exact spelling when the folder has it, otherwise the first
    // spelling in byte order; nullptr when no spelling is there.
    const Entry* find(const std::string& folded, const std::string& exact) const {
        const Entry* first = nullptr;
        for (auto [at, end] = names.equal_range(folded); at != end; ++at) {
            const Entry& entry = at->second;
            if (entry.hostName == exact)
                return &entry;
            if (!first || entry.hostName < first->hostName)
                first = &entry;
        }
        return first;
    }

  private:
    Entry* named(const std::string& folded, const std::string& hostName) {
        for (auto [at, end] = names.equal_range(folded); at != end; ++at)
            if (at->second.hostName == hostName)
                return &at->second;
        return nullptr;
    }
};

// A sub-folder that a path went through: valid until a name that folds
// like it changes in the folder (which drops it), or the sub-folder's own
// watch ends.
struct Child {
    std::string asked; // the host spelling asked for
    std::string found;
    int watch;
    Identity identity;
};

struct Folder {
    Identity identity;
    uint64_t lastUse = 0;
    std::optional<NameIndex> index;
    std::unordered_map<std::string, Child> children; // by folded name
};

// One name looked up in a folder.
struct Answer {
    std::string hostName; // empty: not there
    EntryKind kind = EntryKind::Unknown;
    std::optional<struct stat> status;
};

class NameCache {
  public:
    NameCache() {
        openChannels();
        pthread_atfork(nullptr, nullptr, [] { forked = true; });
    }
    // The kernel retires a closed channel's watches before the close
    // returns, which takes it a grace period (often 15 ms), and every
    // process of ours closes the channel when it ends. A child that keeps
    // only the channel closes it instead, so that this process, and
    // whoever waits for it, need not wait.
    ~NameCache() {
        if (!watcher_ || (byWatch_.empty() && guards_.empty()))
            return;
        const int channel = watcher_.get();
        if (_Fork() == 0) {
            ::syscall(SYS_close_range, 0U, static_cast<unsigned>(channel) - 1, 0U);
            ::syscall(SYS_close_range, static_cast<unsigned>(channel) + 1, ~0U, 0U);
            _exit(0);
        }
    }
    NameCache(const NameCache&) = delete;
    NameCache& operator=(const NameCache&) = delete;

    Resolution resolve(const std::string& start, const std::vector<std::string>& names,
                       LastName last) {
        const std::lock_guard lock(mutex_);
        startAfreshAfterFork();
        Resolution result;
        result.host = start;
        applyReportedChanges();
        Folder* folder = watcher_ ? anchor(start) : nullptr;
        bool folderIsTrusted = folder != nullptr; // else looked at now
        bool exists = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string exact = ToHostName(names[i]);
            const bool isLast = i + 1 == names.size();
            if (isLast && exists)
                result.folderExists = folderIsTrusted || IsFolder(result.host);
            if (isLast && exists && folder && !result.throughLink)
                result.holdingFolder = std::pair(folder->identity.device, folder->identity.inode);
            if (!exists || (isLast && last == LastName::AsTyped)) {
                append(result.host, exact);
                continue;
            }
            const std::string folded = FoldWindowsName(names[i]);
            Answer answer = folder ? lookIn(*folder, result.host, names[i], folded, exact)
                                   : lookWithoutCache(result.host, exact, names[i]);
            if (answer.hostName.empty()) {
                exists = false;
                result.lastMissing = isLast && result.folderExists;
                append(result.host, exact);
                continue;
            }
            append(result.host, answer.hostName);
            if (answer.kind == EntryKind::Unknown) {
                answer.status = LinkStatus(result.host);
                answer.kind = answer.status ? KindOf(answer.status->st_mode) : EntryKind::Other;
            }
            result.throughLink = result.throughLink || answer.kind == EntryKind::Link;
            if (isLast) {
                result.status = answer.status;
                continue;
            }
            folder = (folder && answer.kind == EntryKind::Folder)
                         ? enter(*folder, folded, exact, answer.hostName, result.host)
                         : folderAt(result.host);
            folderIsTrusted = folder != nullptr;
        }
        return result;
    }

    std::filesystem::path find(const fs::path& folderPath, std::string_view windowsName) {
        const std::lock_guard lock(mutex_);
        startAfreshAfterFork();
        applyReportedChanges();
        const std::string exact = ToHostName(windowsName);
        Folder* folder = watcher_ ? folderAt(folderPath.native()) : nullptr;
        const Answer answer = folder ? lookIn(*folder, folderPath.native(), windowsName,
                                              FoldWindowsName(windowsName), exact)
                                     : lookWithoutCache(folderPath.native(), exact, windowsName);
        return answer.hostName;
    }

    uint64_t guardFile(const fs::path& file) {
        const std::lock_guard lock(mutex_);
        startAfreshAfterFork();
        if (!watcher_)
            return 0;
        applyReportedChanges();
        if (unguarded_.contains(file.native()))
            return 0;
        const std::string folder = file.parent_path().native();
        const int watch = inotify_add_watch(watcher_.get(), folder.c_str(), kFileChanges);
        if (watch < 0)
            return 0;
        guards_[watch].insert(file.filename().native());
        const Guard guard = guardPath(folder);
        if (guard == Guard::ThroughLink)
            unguarded_.insert(file.native());
        return guard == Guard::Set ? generation_ : 0;
    }

    bool guardHolds(uint64_t token) {
        const std::lock_guard lock(mutex_);
        startAfreshAfterFork();
        applyReportedChanges();
        return token != 0 && token == generation_;
    }

    void applyNow() {
        const std::lock_guard lock(mutex_);
        startAfreshAfterFork();
        applyReportedChanges(true);
    }

    // Calls on this thread that read the reports only once between them.
    static inline thread_local int oneLook = 0;

  private:
    // A child process shares the report channel with its parent: reading
    // it would take reports the parent needs. It starts a channel and a
    // cache of its own instead.
    void startAfreshAfterFork() {
        if (!forked)
            return;
        forked = false;
        openChannels();
        byWatch_.clear();
        byIdentity_.clear();
        anchors_.clear();
        guards_.clear();
        unguarded_.clear();
        ++generation_;
    }

    // The report channel, the mount table and one poller over both. Without
    // all three nothing is kept: every lookup looks at the folders.
    void openChannels() {
        watcher_.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        mountTable_.reset(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
        poller_.reset(epoll_create1(EPOLL_CLOEXEC));
        const auto listen = [this](const UniqueFd& fd, uint32_t events) {
            epoll_event event{};
            event.events = events;
            event.data.fd = fd.get();
            return epoll_ctl(poller_.get(), EPOLL_CTL_ADD, fd.get(), &event) == 0;
        };
        // The mount table signals a change as an exceptional condition.
        if (!watcher_ || !mountTable_ || !poller_ || !listen(watcher_, EPOLLIN) ||
            !listen(mountTable_, EPOLLPRI))
            watcher_.reset();
    }

    static void append(std::string& path, const std::string& name) {
        if (path.empty() || path.back() != '/')
            path += '/';
        path += name;
    }

    static std::optional<struct stat> LinkStatus(const std::string& path) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0)
            return std::nullopt;
        return info;
    }

    static bool IsFolder(const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    // Where nothing is watched: the exact spelling, else a reading of the
    // folder.
    static Answer lookWithoutCache(const std::string& folder, const std::string& exact,
                                   std::string_view windowsName) {
        std::string path = folder;
        append(path, exact);
        if (auto status = LinkStatus(path))
            return {exact, KindOf(status->st_mode), status};
        return {ScanForEntry(folder, windowsName).native(), EntryKind::Unknown, std::nullopt};
    }

    Answer lookIn(Folder& folder, const std::string& folderPath, std::string_view windowsName,
                  const std::string& folded, const std::string& exact) {
        folder.lastUse = ++useCount_;
        if (const auto child = folder.children.find(folded);
            child != folder.children.end() && child->second.asked == exact)
            return {child->second.found, EntryKind::Folder, std::nullopt};
        if (!folder.index) {
            std::string path = folderPath;
            append(path, exact);
            if (auto status = LinkStatus(path))
                return {exact, KindOf(status->st_mode), status};
            if (!buildIndex(folder, folderPath))
                return lookWithoutCache(folderPath, exact, windowsName);
        }
        settle(*folder.index, folderPath, folded);
        if (const Entry* entry = folder.index->find(folded, exact))
            return {entry->hostName, entry->kind, std::nullopt};
        return {};
    }

    // Looks at the unsure spellings of a folded name: each one still there
    // is trusted again (with its kind now), each one gone is dropped. A
    // report of a later change is read later, so this is as true as a
    // reading of the folder.
    static void settle(NameIndex& index, const std::string& folderPath, const std::string& folded) {
        if (index.unsure == 0)
            return;
        for (auto [at, end] = index.names.equal_range(folded); at != end;) {
            Entry& entry = at->second;
            if (!entry.unsure) {
                ++at;
                continue;
            }
            std::string path = folderPath;
            append(path, entry.hostName);
            const auto status = LinkStatus(path);
            if (!status && (errno == ENOENT || errno == ENOTDIR)) {
                index.setSure(entry);
                at = index.names.erase(at);
                continue;
            }
            if (status)
                entry.kind = KindOf(status->st_mode);
            index.setSure(entry);
            ++at;
        }
    }

    // The sub-folder of a trusted folder that an entry of kind Folder names.
    Folder* enter(Folder& parent, const std::string& folded, const std::string& asked,
                  const std::string& found, const std::string& path) {
        if (const auto child = parent.children.find(folded);
            child != parent.children.end() && child->second.asked == asked) {
            if (Folder* folder = alive(child->second.watch, child->second.identity)) {
                folder->lastUse = ++useCount_;
                return folder;
            }
        }
        // Opened without following a link: the entry is a folder itself.
        UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!fd || fstat(fd.get(), &info) != 0)
            return folderAt(path);
        const Identity identity = IdentityOf(info);
        const int watch = watchFolder(fd.get(), identity);
        if (watch < 0)
            return nullptr;
        parent.children[folded] = Child{asked, found, watch, identity};
        return &byWatch_.at(watch);
    }

    // The folder a path leads to now (links followed), watched; nullptr
    // when it is no folder or cannot be watched.
    Folder* folderAt(const std::string& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return nullptr;
        if (const auto known = byIdentity_.find(IdentityOf(info)); known != byIdentity_.end()) {
            Folder& folder = byWatch_.at(known->second);
            folder.lastUse = ++useCount_;
            return &folder;
        }
        UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd || fstat(fd.get(), &info) != 0)
            return nullptr;
        const int watch = watchFolder(fd.get(), IdentityOf(info));
        return watch < 0 ? nullptr : &byWatch_.at(watch);
    }

    Folder* alive(int watch, Identity identity) {
        const auto found = byWatch_.find(watch);
        return (found != byWatch_.end() && found->second.identity == identity) ? &found->second
                                                                               : nullptr;
    }

    int watchFolder(int fd, Identity identity) {
        if (const auto known = byIdentity_.find(identity); known != byIdentity_.end())
            return known->second;
        if (!ReportsEveryChange(fd))
            return -1;
        makeRoom();
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const int watch = inotify_add_watch(watcher_.get(), self.c_str(), kFolderChanges);
        if (watch < 0)
            return -1;
        if (const auto stale = byWatch_.find(watch); stale != byWatch_.end())
            byIdentity_.erase(stale->second.identity);
        byWatch_[watch] = Folder{identity, ++useCount_, std::nullopt, {}};
        byIdentity_[identity] = watch;
        return watch;
    }

    // Reads every name of the folder. Its watch is already in place, so a
    // change made while it is read is both maybe seen and surely reported;
    // applying the report again does no harm, since the last report of a
    // name decides.
    bool buildIndex(Folder& folder, const std::string& path) {
        UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        if (!fd || fstat(fd.get(), &info) != 0 || IdentityOf(info) != folder.identity)
            return false;
        DIR* dir = fdopendir(fd.release());
        if (!dir)
            return false;
        NameIndex index;
        errno = 0;
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                std::string hostName(name);
                index.add(FoldedHostName(hostName), hostName, KindOfDirent(entry->d_type));
            }
        }
        const bool complete = errno == 0;
        closedir(dir);
        if (complete)
            folder.index = std::move(index);
        return complete;
    }

    // The watched folder of a drive, trusted without a look while the names
    // on its path are reported unchanged; nullptr when that cannot be
    // promised (the path goes through a link, the file system does not
    // report): then the folder is looked at on every resolution.
    Folder* anchor(const std::string& start) {
        if (const auto known = anchors_.find(start); known != anchors_.end()) {
            if (Folder* folder = alive(known->second.first, known->second.second)) {
                folder->lastUse = ++useCount_;
                return folder;
            }
            anchors_.erase(known);
        }
        // A path found to go through a link is tried again only once a name
        // on it has changed.
        const Guard guard = unguarded_.contains(start) ? Guard::ThroughLink : guardPath(start);
        Folder* folder = folderAt(start);
        if (folder && guard == Guard::Set)
            anchors_[start] = {byIdentity_.at(folder->identity), folder->identity};
        else if (guard == Guard::ThroughLink)
            unguarded_.insert(start);
        return folder;
    }

    enum class Guard {
        Set,
        ThroughLink, // or otherwise not the kernel's own name of the folder
        Failed,      // missing, or no watch could be added
    };

    // Watches every folder on the way to path for its next name going away
    // or being replaced. Set when path is the way the kernel itself would
    // name it (no links, no "." or ".."), so that those reports cover every
    // way it could change.
    Guard guardPath(const std::string& path) {
        if (path.empty() || path.front() != '/')
            return Guard::ThroughLink;
        std::size_t slash = 0;
        while (slash != std::string::npos && slash + 1 < path.size()) {
            const std::size_t next = path.find('/', slash + 1);
            const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
            const std::string name = path.substr(slash + 1, next - slash - 1);
            const int watch = inotify_add_watch(watcher_.get(), folder.c_str(), kPathChanges);
            if (watch < 0)
                return Guard::Failed;
            guards_[watch].insert(name);
            slash = next;
        }
        char* real = realpath(path.c_str(), nullptr);
        if (!real)
            return Guard::Failed;
        const bool same = path == real;
        std::free(real);
        return same ? Guard::Set : Guard::ThroughLink;
    }

    void applyReportedChanges(bool evenDuringOneLook = false) {
        if (!watcher_ || (oneLook > 0 && !evenDuringOneLook))
            return;
        std::array<epoll_event, 2> ready{};
        int count = 0;
        do
            count = epoll_wait(poller_.get(), ready.data(), static_cast<int>(ready.size()), 0);
        while (count < 0 && errno == EINTR);
        if (count < 0) {
            forgetEverything(); // what changed cannot be known
            return;
        }
        bool reports = false;
        for (int i = 0; i < count; ++i) {
            if (ready[static_cast<std::size_t>(i)].data.fd == mountTable_.get())
                forgetEverything();
            else
                reports = true;
        }
        if (reports)
            readReports();
    }

    void readReports() {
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
            forgetEverything();
            return;
        }
        const std::string name = event.len ? std::string(event.name) : std::string(); // NUL-padded
        if (const auto guard = guards_.find(event.wd);
            guard != guards_.end() && ((event.mask & IN_IGNORED) || guard->second.contains(name)))
            breakGuards();
        const auto found = byWatch_.find(event.wd);
        if (found == byWatch_.end())
            return;
        if (event.mask & (IN_DELETE_SELF | IN_IGNORED | IN_UNMOUNT)) {
            forget(event.wd);
            return;
        }
        if (name.empty() || !(event.mask & (IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM)))
            return;
        Folder& folder = found->second;
        if (folder.children.empty() && !folder.index)
            return;
        const std::string folded = FoldedHostName(name);
        folder.children.erase(folded);
        if (!folder.index)
            return;
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
            folder.index->add(folded, name,
                              (event.mask & IN_ISDIR) ? EntryKind::Folder : EntryKind::Unknown);
        else if (event.mask & IN_DELETE)
            folder.index->remove(folded, name);
        else
            folder.index->movedAway(folded, name);
        if (folder.index->tooUnsure())
            folder.index.reset();
    }

    // Nothing kept can be trusted any more: reports were lost, or a file
    // system was mounted or unmounted somewhere.
    void forgetEverything() {
        while (!byWatch_.empty())
            forget(byWatch_.begin()->first);
        breakGuards();
    }

    // A name on a guarded path changed: nothing trusted through a guard is.
    void breakGuards() {
        ++generation_;
        anchors_.clear();
        unguarded_.clear();
        for (const auto& [watch, names] : guards_)
            if (!byWatch_.contains(watch))
                inotify_rm_watch(watcher_.get(), watch);
        guards_.clear();
    }

    void makeRoom() {
        if (byWatch_.size() < kMaxWatchedFolders)
            return;
        const auto oldest = std::ranges::min_element(
            byWatch_, {}, [](const auto& entry) { return entry.second.lastUse; });
        forget(oldest->first);
    }

    void forget(int watch) {
        if (const auto found = byWatch_.find(watch); found != byWatch_.end()) {
            byIdentity_.erase(found->second.identity);
            byWatch_.erase(found);
        }
        if (!guards_.contains(watch))
            inotify_rm_watch(watcher_.get(), watch);
    }

    static inline std::atomic<bool> forked{false};
    std::mutex mutex_;
    UniqueFd watcher_;
    UniqueFd mountTable_;
    UniqueFd poller_;
    std::unordered_map<int, Folder> byWatch_;
    std::map<Identity, int> byIdentity_;
    std::unordered_map<std::string, std::pair<int, Identity>> anchors_;
    std::unordered_map<int, std::set<std::string>> guards_;
    std::set<std::string> unguarded_;
    uint64_t generation_ = 1;
    uint64_t useCount_ = 0;
};

NameCache& Cache() {
    static NameCache cache;
    return cache;
}

} // namespace

Resolution ResolveNames(const std::string& start, const std::vector<std::string>& names,
                        LastName last) {
    return Cache().resolve(start, names, last);
}

fs::path FindEntry(const fs::path& folder, std::string_view windowsName) {
    return Cache().find(folder, windowsName);
}

uint64_t GuardFile(const fs::path& file) {
    return Cache().guardFile(file);
}

bool GuardHolds(uint64_t token) {
    return Cache().guardHolds(token);
}

void ApplyReportsNow() {
    Cache().applyNow();
}

OneLookAtReports::OneLookAtReports() {
    ApplyReportsNow();
    ++NameCache::oneLook;
}

OneLookAtReports::~OneLookAtReports() {
    --NameCache::oneLook;
}

} // namespace win::detail
