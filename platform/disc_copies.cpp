/*
 * Turns a disc image into a write-closed host folder named by the image's key, and tells whether a
 * given folder lies inside such a copy. DiscCopyFolder returns a finished copy if there is one.
 * Otherwise it opens the image, clears leftovers, lets Unpack fill a temporary folder beside the
 * final one, closes that folder and renames it into place. The two write-protection checks share
 * no state with this; they compare real paths with the current root's copies folder, which each
 * thread caches.
 */
#include "platform/disc_copies.h"

#include "platform/disc_images.h"
#include "platform/host_files_internal.h"
#include "platform/host_paths_internal.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {
namespace {

constexpr const char* kCopiesFolder = "discs";
// The maker's process id follows, as in ".unpacking-1234-ab12CD"; RemoveLeftOvers reads it back to
// see whether that process still runs.
constexpr const char* kUnpackingPrefix = ".unpacking-";
constexpr const char* kLabelFile = ".windows-label";
// One MiB, the buffer's size and the most one read and write moves: a run of 2.5 MiB takes three
// pieces.
constexpr std::size_t kPiece = 1 << 20;

// Removes an unpacked folder, whose folders are closed to writing.
void RemoveUnpacked(const fs::path& folder) {
    std::error_code error;
    // The iterator below does not visit the folder itself, and without write permission on it
    // nothing inside could be removed.
    chmod(folder.c_str(), 0755);
    // chmod follows links, so links are passed over; otherwise the mode of a folder elsewhere
    // could change.
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->is_directory(error) && !entry->is_symlink(error))
            chmod(entry->path().c_str(), 0755);
    fs::remove_all(folder, error);
}

// Removes the half-made copies of processes that have ended.
void RemoveLeftOvers(const fs::path& copies) {
    std::error_code error;
    for (fs::directory_iterator entry(copies, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(kUnpackingPrefix))
            continue;
        // strtol stops at the dash after the digits. A name without digits gives 0, which must not
        // reach kill, where 0 means the caller's process group.
        const long pid = std::strtol(
            name.c_str() + std::char_traits<char>::length(kUnpackingPrefix), nullptr, 10);
        // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM for
        // another user's process, leaves the folder alone.
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            RemoveUnpacked(entry->path());
    }
}

// Writes the entry's runs one after another; no runs make an empty file. The buffer must hold
// kPiece bytes and is shared so that Unpack allocates it once.
bool WriteFile(const OpenedDisc& disc, const VolumeEntry& entry, const fs::path& file,
               std::string& buffer) {
    // O_EXCL makes a second entry of the same path fail with EEXIST, which Unpack reports as a
    // duplicate. Mode 0444 binds later opens only, so this descriptor can still write.
    const UniqueFd out(
        open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0444));
    if (!out)
        return false;
    for (const VolumeRun& run : entry.runs)
        for (std::uint64_t done = 0; done < run.length;) {
            const std::size_t piece =
                static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, run.length - done));
            if (!disc.Read(run.offset + done, buffer.data(), piece) ||
                !detail::WriteAll(out.get(), buffer.data(), piece))
                return false;
            done += piece;
        }
    return true;
}

// Unpacks the disc into folder, which is new and ours; false with failure.
bool Unpack(const OpenedDisc& disc, const fs::path& folder, std::string& failure) {
    std::string buffer(kPiece, '\0');
    // A volume lists each folder before what is inside it, so the parent of every entry exists by
    // the time it is made. Folders stay writable until all files are in.
    for (const VolumeEntry& entry : disc.volume().entries) {
        fs::path target = folder;
        for (const std::string& name : entry.path)
            target /= name;
        const bool made = entry.folder ? mkdir(target.c_str(), 0755) == 0
                                       : WriteFile(disc, entry, target, buffer);
        if (!made) {
            failure = errno == EEXIST ? "it holds two entries of one name, " + target.string()
                                      : "it could not be unpacked into " + folder.string() + ": " +
                                            std::strerror(errno);
            return false;
        }
    }
    // The folders are closed to writing too, so that a program that writes
    // to the host itself (Wine) cannot change the disc either, unless it
    // runs as root.
    for (auto entry = disc.volume().entries.rbegin(); entry != disc.volume().entries.rend();
         ++entry)
        if (entry->folder) {
            fs::path target = folder;
            for (const std::string& name : entry->path)
                target /= name;
            chmod(target.c_str(), 0555);
        }
    // The top folder must still be writable here, which is why DiscCopyFolder closes it only after
    // Unpack returns.
    const UniqueFd label(open((folder / kLabelFile).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0444));
    const std::string line = disc.volume().label + "\n";
    // syncfs takes any descriptor on the file system. The data is flushed before the caller's
    // rename, so a finished name does not reach the disk ahead of its contents.
    const UniqueFd held(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!label || !detail::WriteAll(label.get(), line.data(), line.size()) || !held ||
        syncfs(held.get()) != 0) {
        failure = "it could not be unpacked into " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Resolved again only when the root changes. weakly_canonical accepts a copies folder that does
// not exist yet. The reference is good until this thread's next call.
const fs::path& CanonicalCopiesFolder() {
    thread_local fs::path root;
    thread_local fs::path copies;
    const fs::path& now = detail::NamedRootDirectory();
    if (now != root || copies.empty()) {
        std::error_code error;
        root = now;
        copies = fs::weakly_canonical(now / kCopiesFolder, error);
    }
    return copies;
}

} // namespace

std::optional<fs::path> DiscCopyFolder(const fs::path& root, const fs::path& image,
                                       std::string& failure) {
    const auto key = ImageKey(image);
    const fs::path copies = root / kCopiesFolder;
    std::error_code error;
    // No volume is read on this path. Without a key the code goes on to Open, which puts the
    // failure into words.
    if (key && fs::is_directory(copies / *key, error))
        return copies / *key;
    auto disc = OpenedDisc::Open(image, failure);
    if (!disc)
        return std::nullopt;
    // Named by the key taken at opening, not the one above, since the image may have changed
    // between the two.
    const fs::path finished = copies / disc->key();
    fs::create_directories(copies, error);
    RemoveLeftOvers(copies);
    // mkdtemp replaces the six X in place. The folder lies in the copies folder so that the rename
    // stays within one file system.
    std::string pattern =
        (copies / (kUnpackingPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        failure = "The disc image " + image.string() + " cannot be unpacked into " +
                  copies.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const fs::path unpacking = pattern;
    std::string why;
    if (!Unpack(*disc, unpacking, why)) {
        RemoveUnpacked(unpacking);
        failure = "The disc image " + image.string() + " cannot be used: " + why;
        return std::nullopt;
    }
    chmod(unpacking.c_str(), 0555);
    // rename fails on a folder that is not empty, and a finished copy holds at least its label
    // file, so an existing copy is never replaced.
    if (rename(unpacking.c_str(), finished.c_str()) != 0) {
        // Another process unpacked the same disc meanwhile: its copy serves.
        RemoveUnpacked(unpacking);
        if (!fs::is_directory(finished, error)) {
            failure = "The disc image " + image.string() + " cannot be unpacked into " +
                      finished.string();
            return std::nullopt;
        }
    }
    return finished;
}

namespace detail {

bool IsWriteProtectedFolder(const fs::path& folder) {
    const UniqueFd held(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return held && IsWriteProtectedFolderFd(held.get());
}

bool IsWriteProtectedFolderFd(int folder) {
    // The kernel names an open folder by its real path, links resolved.
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    // readlink adds no NUL, so the length alone bounds the text; a result that fills the buffer
    // may be cut short and is not compared.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return false;
    const fs::path real(std::string(buffer, static_cast<std::size_t>(length)));
    const fs::path& copies = CanonicalCopiesFolder();
    // Compares whole components: with copies at /r/discs, /r/discs/K/SUB is inside, while
    // /r/discs2 differs at its second component.
    auto [c, r] = std::mismatch(copies.begin(), copies.end(), real.begin(), real.end());
    // Inside a copy: below the copies folder, not the copies folder itself.
    return c == copies.end() && r != real.end();
}

} // namespace detail
} // namespace win
