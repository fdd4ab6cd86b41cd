#pragma once
// Reaching a name below a drive one folder at a time: each folder is opened
// relative to the one before it and never through a symbolic link, so that
// whatever another process swaps in on the way while a deletion runs, the
// deletion happens inside the folders that the path named when they were
// opened, never somewhere a link points to. A deletion may also take the
// folder that the one before it held, when the path still leads to that
// very folder, with no link on the way.

#include "platform/find_files.h"
#include "platform/unique_fd.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace win::detail {

FileId IdOf(const struct stat& info);

// A folder held open for use with the *at calls (O_PATH), not for
// reading, and whether it lies inside a disc's copy (see
// IsWriteProtectedFolderFd), asked of the kernel once when it was opened:
// the deletions that take the same held folder for thousands of names do
// not ask again for each.
struct HeldFolder {
    explicit HeldFolder(UniqueFd opened);
    UniqueFd fd;
    bool writeProtected;
};

// A name and the folder that holds it, held open.
struct HeldName {
    // Shared with the next call that holds a name in the same folder.
    std::shared_ptr<const HeldFolder> folder;
    int folderFd() const { return folder->fd.get(); }
    bool folderWriteProtected() const { return folder->writeProtected; }
    // The name as the host spells it in folder; empty when the path names a
    // drive's own folder, which folder then is.
    std::string name;
    // The name's own status (a link not followed); nullopt when folder holds
    // no such name.
    std::optional<struct stat> status;
};

// How HoldName comes by the folder that holds the name.
enum class FolderHold {
    // Walked to from the drive's folder.
    Walk,
    // The folder this thread held last this way, while the path leads to
    // that very folder now (the same device and inode, as the kernel's
    // reports vouch for it); else walked to. For the deletions, which come
    // by the thousand in the same few folders, and for the looks at the
    // files about to be deleted. The folder stays open
    // between calls, which keeps its file system from being unmounted
    // meanwhile, so the calls that read folders anywhere (a search for
    // programs on a CD, say) walk.
    ReuseLast,
};

// The folder that holds a Windows path's last name, reached from the drive's
// folder, and that name, each found without regard to case as
// ResolveHostPath finds it. nullopt when the path names no drive, or a name
// on the way is missing, a symbolic link or no folder.
std::optional<HeldName> HoldName(std::string_view windowsPath, FolderHold hold = FolderHold::Walk);

// The entry of an open folder that a Windows name means: its exact
// spelling when that is there, else of the entries that match without
// regard to case the first in byte order; empty when none matches. Reads
// the whole folder.
std::string FindEntryIn(int folder, std::string_view windowsName);

// The names in an open folder besides "." and "..". nullopt when it cannot
// be read.
std::optional<std::vector<std::string>> NamesIn(int folder);

// An open folder and every folder that holds it, up to the top of the
// host's tree.
std::vector<FileId> FolderAndHolders(int folder);

// The drives' own folders.
std::set<FileId> DriveFolders();
// The drives' folders and every folder that holds one of them.
std::set<FileId> DriveFoldersAndHolders();

} // namespace win::detail
