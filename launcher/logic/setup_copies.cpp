/*
 * Copies files of drive C before a setup runs, then compares the copies or gives them away. The
 * constructor picks files from the snapshot by their folder, reopens each, checks its identity and
 * copies it under a number into a temporary folder; copies_ maps drive letter and relative path to
 * that copy. CopyOf and SameAsCopy leave the copies alone, while HandOver moves one out and drops
 * its entry, so it succeeds once per file. Copies not handed over go with the folder when the
 * object is destroyed.
 */
#include "launcher/logic/setup_copies.h"

#include "platform/drives.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The host path of a Windows folder relative to drive C's folder, as the
// snapshot names it; nullopt when it is not on drive C.
std::optional<std::string> RelativeOnDriveC(const DriveSnapshot& driveC,
                                            const std::string& folder) {
    const auto host = win::ToHostPath(folder);
    if (!host)
        return std::nullopt;
    // Compares the path texts only. With drive C at /c, the folder /c/WINDOWS/SYSTEM gives
    // "WINDOWS/SYSTEM", and a folder elsewhere gives a path that begins with "..".
    const fs::path relative = host->lexically_relative(driveC.host);
    if (relative.empty() || relative.string().starts_with(".."))
        return std::nullopt;
    // The root itself comes out as ".", but has to be the empty string, which is what ParentOf
    // returns for a file in the root.
    return relative == "." ? std::string() : relative.string();
}

std::string ParentOf(const std::string& relative) {
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// Both loops use the descriptors' own offsets, so when copy_file_range gives up with one of the
// listed errors, the read and write loop goes on from where it stopped.
bool CopyBytes(int from, int to) {
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return false;
        break;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // A write may take fewer bytes than asked, so the rest of the buffer is offered again
        // until all of it is out.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 on failure.
ssize_t ReadFull(int fd, char* buffer, std::size_t size) {
    // A single read may stop short before the end of the file. SameAsCopy compares block by block,
    // so unequal short reads would make identical files look different.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

bool CopyOpenFile(int from, const fs::path& to) {
    // O_EXCL refuses a name that exists, so the unlink after a failed copy can only hit the file
    // created here.
    win::UniqueFd target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!target)
        return false;
    ::lseek(from, 0, SEEK_SET);
    const bool copied = ::ioctl(target.get(), FICLONE, from) == 0 || CopyBytes(from, target.get());
    if (!copied) {
        target.reset();
        ::unlink(to.c_str());
    }
    return copied;
}

SetupCopies::SetupCopies(const Snapshot& before) {
    const DriveSnapshot* driveC = nullptr;
    for (const DriveSnapshot& drive : before.drives)
        if (drive.letter == 'C')
            driveC = &drive;
    const auto windows = win::GetWindowsDirectoryA(4096);
    // Each early return leaves an object without copies and raises nothing; CopyOf then finds no
    // copy for any file.
    if (!driveC || !windows)
        return;
    // The empty string stands for the root of the drive. Parents must match exactly, so
    // WINDOWS/SYSTEM/A.DLL is covered but WINDOWS/HELP/A.HLP is not.
    std::set<std::string> covered{""};
    for (const std::string& folder : {*windows, *windows + "\\SYSTEM"})
        if (const auto relative = RelativeOnDriveC(*driveC, folder))
            covered.insert(*relative);
    std::string pattern = (win::RootDirectory() / ".setup-copies.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return;
    // mkdtemp has put the real name into `pattern`. Setting folder_ only now means the destructor
    // removes nothing but a folder made here.
    folder_ = pattern;
    const win::UniqueFd drive(::open(driveC->host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!drive)
        return;
    for (const auto& [relative, state] : driveC->entries) {
        if (state.kind != DiskEntryKind::File || state.size > kLargestCopiedFile ||
            !covered.contains(ParentOf(relative)))
            continue;
        // Whatever the path leads to now, only the file that the snapshot
        // saw (by identity) is copied.
        win::UniqueFd file(
            ::openat(drive.get(), relative.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!file || ::fstat(file.get(), &status) != 0 || status.st_ino != state.inode ||
            status.st_dev != state.device)
            continue;
        // Numbers start at 1 and grow with the copies that succeeded; a failed copy leaves nothing
        // behind, so the next file can use its number.
        const fs::path copy = folder_ / std::to_string(copies_.size() + 1);
        if (CopyOpenFile(file.get(), copy))
            copies_.emplace(std::pair{'C', relative}, copy);
    }
}

SetupCopies::~SetupCopies() {
    std::error_code ignored;
    if (!folder_.empty())
        fs::remove_all(folder_, ignored);
}

std::optional<fs::path> SetupCopies::CopyOf(char letter, const std::string& relative) const {
    const auto found = copies_.find({letter, relative});
    if (found == copies_.end())
        return std::nullopt;
    return found->second;
}

// False also means that there is no copy or that a file could not be read, so it does not prove a
// change.
bool SetupCopies::SameAsCopy(char letter, const std::string& relative,
                             const fs::path& current) const {
    const auto copy = CopyOf(letter, relative);
    if (!copy)
        return false;
    const win::UniqueFd one(::open(copy->c_str(), O_RDONLY | O_CLOEXEC));
    const win::UniqueFd other(::open(current.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!one || !other)
        return false;
    // Static buffers keep 128 KiB off the stack, and thread_local gives each thread its own pair.
    static thread_local char a[65536];
    static thread_local char b[65536];
    for (;;) {
        const ssize_t gotA = ReadFull(one.get(), a, sizeof a);
        const ssize_t gotB = ReadFull(other.get(), b, sizeof b);
        // The failure test comes first because -1 cast to size_t would be a huge length. Two equal
        // files of 70000 bytes compare 65536, then 4464, then 0 bytes, which ends the loop.
        if (gotA < 0 || gotA != gotB || std::memcmp(a, b, static_cast<std::size_t>(gotA)) != 0)
            return false;
        if (gotA == 0)
            return true;
    }
}

bool SetupCopies::HandOver(char letter, const std::string& relative, const fs::path& kept) {
    const auto found = copies_.find({letter, relative});
    if (found == copies_.end())
        return false;
    std::error_code error;
    fs::rename(found->second, kept, error);
    // A rename cannot cross file systems, so the bytes are copied instead; the source then stays
    // in folder_ until the destructor removes it.
    if (error) {
        const win::UniqueFd from(::open(found->second.c_str(), O_RDONLY | O_CLOEXEC));
        if (!from || !CopyOpenFile(from.get(), kept))
            return false;
    }
    // The entry goes only after success, so a failed call leaves the copy listed.
    copies_.erase(found);
    return true;
}
