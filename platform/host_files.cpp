#include "platform/host_files_internal.h"

#include "platform/disc_copies.h"

#include "platform/hidden_names_internal.h"
#include "platform/running_programs.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace win::detail {

bool IsProgramOfRunningProcess(int folder, const std::string& name, const struct stat& target) {
    // The kernel runs no file without an execute bit, so only those can be in use.
    if (!S_ISREG(target.st_mode) || (target.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        return false;
    // The kernel itself refuses to open a running program's image for
    // writing ("text file busy"): one question, whatever the number of
    // processes. Opening changes nothing in the file. A link is not
    // followed: the process table answers for a file reached through one.
    const UniqueFd probe(
        openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (probe)
        return false;
    if (errno == ETXTBSY)
        return true;
    // Not ours to open for writing: look at every process instead.
    return RunningPrograms::Now().Holds(target.st_dev, target.st_ino);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CopyContent(int from, int to) {
    // In the kernel where it can (no copy through this process), else
    // through a buffer. A file that claims to end at once may be one whose
    // size the kernel does not know (as under /proc): it is read to be sure.
    for (bool copiedAny = false;;) {
        const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (copied == 0) {
            if (copiedAny)
                return true;
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
            errno != EBADF)
            return false;
        break;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!WriteAll(to, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

namespace {

// A process killed between giving its temporary file a hidden name and
// renaming it over the target leaves that name behind. The first write of
// this process into a folder removes such names whose process no longer
// runs: only regular files whose name has exactly our pattern, each
// removed relative to the folder that was read.
class Debris {
  public:
    void sweepOnce(const std::string& folder) {
        {
            const std::lock_guard lock(mutex_);
            if (!swept_.insert(folder).second)
                return;
        }
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
        if (!dir) {
            if (fd >= 0)
                close(fd);
            return;
        }
        const pid_t self = getpid();
        while (const dirent* entry = readdir(dir)) {
            const auto maker = MakerOfHiddenName(entry->d_name);
            struct stat info {};
            if (maker && *maker != self && !IsRunning(*maker) &&
                fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode))
                unlinkat(dirfd(dir), entry->d_name, 0);
        }
        closedir(dir);
    }

  private:
    std::mutex mutex_;
    std::unordered_set<std::string> swept_;
};

Debris& LeftBehind() {
    static Debris debris;
    return debris;
}

// The file systems that deferred writes went to, each with an open folder
// to sync it through.
class DeferredWrites {
  public:
    void remember(const std::string& folder) {
        const std::lock_guard lock(mutex_);
        if (!seen_.insert(folder).second)
            return; // a walk writes many files into one folder
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0)
            return;
        if (!folders_.contains(info.st_dev))
            folders_.emplace(info.st_dev,
                             UniqueFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    }
    bool sync() {
        const std::lock_guard lock(mutex_);
        bool synced = true;
        for (const auto& [device, folder] : folders_)
            synced = folder && syncfs(folder.get()) == 0 && synced;
        folders_.clear();
        seen_.clear();
        return synced;
    }

  private:
    std::mutex mutex_;
    std::map<dev_t, UniqueFd> folders_;
    std::unordered_set<std::string> seen_;
};

DeferredWrites& Deferred() {
    static DeferredWrites writes;
    return writes;
}

// The process's file creation mask, which our programs never change: read
// once without changing it.
mode_t CreationMask() {
    static const mode_t mask = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("Umask:"))
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        const mode_t old = umask(022);
        umask(old);
        return old;
    }();
    return mask;
}

} // namespace

void PrepareFolderForWrites(const std::string& folder) {
    RemoveLeftHiddenNames();
    LeftBehind().sweepOnce(folder);
}

namespace {

// Whether linkat can name an open file by its descriptor alone (it takes a
// privilege); else it goes through /proc/self/fd.
std::atomic<bool> linkByDescriptor{true};

// A file being written, which has no name in its folder until finishAs
// gives it the target's. Without unnamed files (O_TMPFILE) it has a hidden
// name, removed again unless it was renamed into place. It is made with its
// final permissions, so that they need setting again only where the
// creation mask took some away. The folder is a host path, or a folder held
// open (dir) together with its host path; the names that its calls take
// are then names in that folder, else host paths.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& folder, mode_t mode) : TemporaryFile(AT_FDCWD, folder, mode) {
        PrepareFolderForWrites(folder);
    }
    // The held folder was prepared when it was opened.
    TemporaryFile(int dir, const std::string& folder, mode_t mode) : dir_(dir), folder_(folder) {
        fd_.reset(openat(dir_, dir_ == AT_FDCWD ? folder_.c_str() : ".",
                         O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (fd_)
            return;
        for (int attempt = 0; attempt < 100 && !fd_ && (attempt == 0 || errno == EEXIST);
             ++attempt) {
            noteHidden(HiddenTemporaryName());
            fd_.reset(
                openat(dir_, namedPath_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode));
        }
        if (!fd_) {
            namedPath_.clear();
            note_.reset();
        }
    }
    ~TemporaryFile() {
        if (!namedPath_.empty())
            unlinkat(dir_, namedPath_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_.get(); }
    bool valid() const { return static_cast<bool>(fd_); }

    bool finishAs(const std::string& target, mode_t mode, Durability durability) {
        return complete(mode, durability) && giveName(target) && close(fd_.release()) == 0 &&
               settleName(durability);
    }

    // Gives the file the target's name only when nothing has it.
    NewFile finishAsNew(const std::string& target, mode_t mode) {
        if (!complete(mode, Durability::Now))
            return NewFile::Failed;
        // A hidden name of the fallback is linked too, and removed at the end.
        const bool named =
            namedPath_.empty() ? link(target) : ::link(namedPath_.c_str(), target.c_str()) == 0;
        if (!named)
            return errno == EEXIST ? NewFile::NameTaken : NewFile::Failed;
        return close(fd_.release()) == 0 && settleName(Durability::Now) ? NewFile::Written
                                                                        : NewFile::Failed;
    }

    // Gives the file the target's name in place of exactly the expected
    // entry (of none when nullopt); made is the file's status as written.
    bool finishInPlaceOf(const std::string& target, mode_t mode, Durability durability,
                         const std::optional<Identity>& expected, struct stat& made) {
        return fstat(fd_.get(), &made) == 0 && complete(mode, durability) &&
               takePlaceOf(target, expected) && close(fd_.release()) == 0 && settleName(durability);
    }

  private:
    // Sets the permissions and, when durability asks for it, syncs the bytes.
    bool complete(mode_t mode, Durability durability) {
        return ((mode & ~CreationMask()) == mode || fchmod(fd_.get(), mode) == 0) &&
               (durability != Durability::Now || fsync(fd_.get()) == 0);
    }

    bool settleName(Durability durability) {
        if (durability == Durability::Deferred) {
            Deferred().remember(folder_);
            return true;
        }
        // The new name is on disk only once its folder is.
        const UniqueFd folder(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return folder && fsync(folder.get()) == 0;
    }

    bool giveName(const std::string& target) {
        if (namedPath_.empty()) {
            // A new target gets its name in one step; an existing one is
            // replaced through a hidden name that is renamed over it at once.
            if (link(target))
                return true;
            for (int attempt = 0; attempt < 100 && errno == EEXIST && namedPath_.empty();
                 ++attempt) {
                const std::string hidden = HiddenTemporaryName();
                note_.emplace(folder_ + '/' + hidden);
                if (link(At(hidden)))
                    namedPath_ = At(hidden);
            }
            if (namedPath_.empty())
                return false;
        }
        if (renameat(dir_, namedPath_.c_str(), dir_, target.c_str()) != 0)
            return false;
        namedPath_.clear();
        note_.reset();
        return true;
    }

    // Gives the unnamed file a hidden name in its folder.
    bool linkHidden() {
        for (int attempt = 0; attempt < 100 && namedPath_.empty(); ++attempt) {
            const std::string hidden = At(HiddenTemporaryName());
            if (link(hidden))
                namedPath_ = hidden;
            else if (errno != EEXIST)
                return false;
        }
        return !namedPath_.empty();
    }

    bool takePlaceOf(const std::string& target, const std::optional<Identity>& expected) {
        if (!expected) {
            // link and a rename that must not replace both leave an entry
            // that came meanwhile as it is.
            if (namedPath_.empty())
                return link(target);
            if (renameat2(dir_, namedPath_.c_str(), dir_, target.c_str(), RENAME_NOREPLACE) != 0)
                return false;
            namedPath_.clear();
            return true;
        }
        if (namedPath_.empty() && !linkHidden())
            return false;
        // The two names trade places in one step, so the hidden name then
        // holds exactly what the new file displaced.
        if (renameat2(dir_, namedPath_.c_str(), dir_, target.c_str(), RENAME_EXCHANGE) != 0)
            return (errno == EINVAL || errno == ENOSYS) && replaceAfterLook(target, *expected);
        struct stat displaced {};
        if (fstatat(dir_, namedPath_.c_str(), &displaced, AT_SYMLINK_NOFOLLOW) == 0 &&
            Identity(displaced.st_dev, displaced.st_ino) == *expected)
            return true; // the destructor removes the displaced entry's name
        // Someone else's entry: it goes back, and the new file goes.
        if (renameat2(dir_, namedPath_.c_str(), dir_, target.c_str(), RENAME_EXCHANGE) != 0)
            namedPath_.clear(); // left under the hidden name rather than deleted
        return false;
    }

    // Where names cannot trade places: a look at the target just before the
    // rename stands in for the check after it.
    bool replaceAfterLook(const std::string& target, const Identity& expected) {
        struct stat there {};
        if (fstatat(dir_, target.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            Identity(there.st_dev, there.st_ino) != expected ||
            renameat(dir_, namedPath_.c_str(), dir_, target.c_str()) != 0)
            return false;
        namedPath_.clear();
        return true;
    }

    // Gives the unnamed file the name path.
    bool link(const std::string& path) const {
        if (linkByDescriptor) {
            if (linkat(fd_.get(), "", dir_, path.c_str(), AT_EMPTY_PATH) == 0)
                return true;
            if (errno != ENOENT && errno != EPERM)
                return false;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        const bool linked =
            linkat(AT_FDCWD, self.c_str(), dir_, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (linked)
            linkByDescriptor = false; // the privilege is missing, not the folder
        return linked;
    }

    // A name in the folder, as the calls on dir_ take it.
    std::string At(const std::string& name) const {
        return dir_ == AT_FDCWD ? folder_ + '/' + name : name;
    }

    void noteHidden(const std::string& hidden) {
        namedPath_ = At(hidden);
        note_.emplace(folder_ + '/' + hidden);
    }

    int dir_;
    std::string folder_;
    UniqueFd fd_;
    // Noted before the name exists, and dropped once it is gone.
    std::optional<HiddenNameNote> note_;
    std::string namedPath_;
};

// The folder a host path names its file in.
std::string FolderOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
}

} // namespace

bool ReplaceFile(const std::string& target, mode_t mode, Durability durability,
                 const std::function<bool(int fd)>& writeContent) {
    if (IsWriteProtectedFolder(FolderOf(target)))
        return false;
    TemporaryFile temporary(FolderOf(target), mode);
    return temporary.valid() && writeContent(temporary.fd()) &&
           temporary.finishAs(target, mode, durability);
}

NewFile CreateNewFile(const std::string& target, mode_t mode,
                      const std::function<bool(int fd)>& writeContent) {
    if (IsWriteProtectedFolder(FolderOf(target)))
        return NewFile::Failed;
    TemporaryFile temporary(FolderOf(target), mode);
    if (!temporary.valid() || !writeContent(temporary.fd()))
        return NewFile::Failed;
    return temporary.finishAsNew(target, mode);
}

bool ReplaceEntry(const std::string& target, mode_t mode, Durability durability,
                  const std::function<bool(int fd)>& writeContent,
                  const std::optional<Identity>& expected, Identity& created) {
    if (IsWriteProtectedFolder(FolderOf(target)))
        return false;
    TemporaryFile temporary(FolderOf(target), mode);
    struct stat made {};
    if (!temporary.valid() || !writeContent(temporary.fd()) ||
        !temporary.finishInPlaceOf(target, mode, durability, expected, made))
        return false;
    created = {made.st_dev, made.st_ino};
    return true;
}

bool ReplaceEntryIn(const FolderForWrites& folder, const std::string& name, mode_t mode,
                    Durability durability, const std::function<bool(int fd)>& writeContent,
                    const std::optional<Identity>& expected, struct stat& made) {
    TemporaryFile temporary(folder.fd, folder.host, mode);
    return temporary.valid() && writeContent(temporary.fd()) &&
           temporary.finishInPlaceOf(name, mode, durability, expected, made);
}

bool SyncDeferredWrites() {
    return Deferred().sync();
}

} // namespace win::detail
