/*
 * Records the state of what lies below each mapped drive's folder. TakeSnapshot first settles
 * which drives are walked, then hands each one to a DriveWalk, which descends from an open handle
 * and fills that drive's entries through StateOf. Folders are told apart by device and inode
 * rather than by path, so the set of identities built in the first pass is what keeps a folder
 * from being recorded under two drives.
 */
#include "launcher/logic/drive_snapshot.h"

#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

using Identity = std::pair<std::uint64_t, std::uint64_t>;

EntryState StateOf(const struct stat& status) {
    EntryState state;
    state.kind = S_ISREG(status.st_mode)   ? DiskEntryKind::File
                 : S_ISDIR(status.st_mode) ? DiskEntryKind::Folder
                 : S_ISLNK(status.st_mode) ? DiskEntryKind::Link
                                           : DiskEntryKind::Other;
    state.device = status.st_dev;
    state.inode = status.st_ino;
    state.size = static_cast<std::uint64_t>(status.st_size);
    // Seconds are widened before the multiplication, so the product is 64-bit: 2 s and 5 ns give
    // 2000000005.
    state.modifiedNs =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    state.changedNs =
        static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return state;
}

class DriveWalk {
  public:
    DriveWalk(DriveSnapshot& drive, const std::set<Identity>& elsewhere)
        : drive_(drive), elsewhere_(elsewhere) {}

    // Walks the folder open at `folder`, whose relative path is `relative`.
    void Walk(int folder, const std::string& relative) {
        // The folder's own handle is lent to the listing, which closes it.
        DIR* listing = ::fdopendir(::dup(folder));
        if (!listing)
            return;
        std::vector<std::string> subfolders;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat status {};
            // Looks at a link itself, not its target; an entry that is gone by now is left out.
            if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            std::string path =
                relative.empty() ? std::string(name) : relative + '/' + entry->d_name;
            // A folder that belongs to another drive, or the root's own, gets no entry here at
            // all, so neither it nor what lies below it is recorded under this drive.
            if (S_ISDIR(status.st_mode) && elsewhere_.contains({status.st_dev, status.st_ino}))
                continue;
            drive_.entries.emplace(path, StateOf(status));
            if (S_ISDIR(status.st_mode))
                subfolders.push_back(std::move(path));
        }
        ::closedir(listing);
        // The descent waits until the listing is closed, so a deep tree holds one open handle per
        // level instead of two.
        for (const std::string& path : subfolders) {
            // openat needs the last name alone: "GAMES/CHESS" gives "CHESS", and for "GAMES" rfind
            // finds nothing, npos + 1 wraps to 0 and the whole name stays.
            const std::string name = path.substr(path.rfind('/') + 1);
            win::UniqueFd sub(
                ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat opened {};
            // A folder swapped for another between the look and the open is
            // not walked as the one that was seen.
            const EntryState& seen = drive_.entries.at(path);
            if (!sub || ::fstat(sub.get(), &opened) != 0 || opened.st_ino != seen.inode ||
                opened.st_dev != seen.device)
                continue;
            Walk(sub.get(), path);
        }
    }

  private:
    DriveSnapshot& drive_;
    const std::set<Identity>& elsewhere_;
};

std::optional<Identity> IdentityOf(const std::filesystem::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

} // namespace

Snapshot TakeSnapshot() {
    Snapshot snapshot;
    snapshot.taken = std::chrono::system_clock::now();
    // Folders that are walked as drives of their own, or never: the root's
    // own folder holds the stand-in's data, not any drive's files.
    std::set<Identity> walkedElsewhere;
    if (const auto root = IdentityOf(win::RootDirectory()))
        walkedElsewhere.insert(*root);
    std::vector<std::pair<win::Drive, Identity>> drives;
    for (const win::Drive& drive : win::GetDrives()) {
        const auto identity = IdentityOf(drive.host);
        // Such a drive appears neither among the drives nor in notWalked.
        if (!identity)
            continue;
        // The first letter that maps a folder gets it: with D: and then E: on the same folder, D:
        // is walked and E: goes to notWalked.
        if (drive.host == "/" || std::ranges::any_of(drives, [&](const auto& walked) {
                return walked.second == *identity;
            })) {
            snapshot.notWalked += drive.letter;
            continue;
        }
        walkedElsewhere.insert(*identity);
        drives.emplace_back(drive, *identity);
    }
    // This second pass needs the identities of all drives, since an earlier drive may hold a later
    // one's folder.
    for (const auto& [drive, identity] : drives) {
        DriveSnapshot& taken = snapshot.drives.emplace_back();
        taken.letter = drive.letter;
        taken.host = drive.host;
        const win::UniqueFd folder(::open(drive.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A drive whose folder cannot be opened stays in the snapshot with no entries.
        if (!folder)
            continue;
        std::set<Identity> others = walkedElsewhere;
        others.erase(identity);
        DriveWalk(taken, others).Walk(folder.get(), {});
    }
    return snapshot;
}

std::string WindowsPathOf(char letter, const std::string& relative) {
    std::string path = win::Utf8ToAnsi(relative);
    // "GAMES/CHESS" on D ends as "D:\GAMES\CHESS".
    std::ranges::replace(path, '/', '\\');
    return std::string{letter, ':', '\\'} + path;
}
