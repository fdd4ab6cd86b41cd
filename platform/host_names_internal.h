#pragma once
// Names of single files and folders as the host spells them (UTF-8) and as
// the programs spell them (Windows-1252), and how Windows matches them. The
// only place where a path component changes from one form to the other.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace win::detail {

std::string ToHostName(std::string_view windowsName);
std::string ToWindowsName(const std::filesystem::path& hostName);

// True when Windows allows a file or folder of that name: not empty, and none
// of \ / : * ? " < > | or a character below 32. A host name that fails this
// has no Windows spelling; a backslash in it would read as a separator.
bool IsWindowsName(std::string_view windowsName);

// Windows' view of whether two names are the same: ASCII letters and the
// letters of Windows-1252 match regardless of case.
bool SameWindowsName(std::string_view a, std::string_view b);

// The name with every letter in lower case: two names are the same to
// Windows exactly when their folded forms are equal.
std::string FoldWindowsName(std::string_view windowsName);

// The entry of folder that the Windows name means: its exact spelling when
// that exists, otherwise an entry that matches without regard to case (of
// several, the first in byte order). Empty when the folder holds no such
// entry (or cannot be read). A name that is not there costs one look in the
// folder's index, not a reading of the folder.
std::filesystem::path FindEntry(const std::filesystem::path& folder, std::string_view windowsName);

// The same answer as FindEntry, found by reading the whole folder.
std::filesystem::path ScanForEntry(const std::filesystem::path& folder,
                                   std::string_view windowsName);

enum class EntryKind : unsigned char { Unknown, Folder, Link, Other };

// Whether the last of the names is looked up or taken as typed (for a caller
// that opens it and resolves again only when that fails).
enum class LastName { LookUp, AsTyped };

// What a run of Windows names leads to below a host folder.
struct Resolution {
    // Each name as FindEntry finds it in the folder before it; below a name
    // that is missing, the names as typed.
    std::string host;
    // The last name's own status (links not followed), when it was looked at.
    std::optional<struct stat> status;
    // The folder that holds the last name exists.
    bool folderExists = false;
    // That folder exists and the last name is not in it.
    bool lastMissing = false;
    // A name on the way, the last one included, is a symbolic link.
    bool throughLink = false;
    // The identity (device, inode) of the folder that holds the last name,
    // when that folder is watched and no link leads to it: what the path
    // leads to now, as the kernel's reports vouch for it.
    std::optional<std::pair<dev_t, ino_t>> holdingFolder;
};

// Resolves names below start (a drive's folder, named the kernel's own way).
// Folders already gone through cost nothing, as long as the kernel reports
// their names unchanged.
Resolution ResolveNames(const std::string& start, const std::vector<std::string>& names,
                        LastName last);

// Watches a file and the names on its path for any change. The token is
// 0 when that cannot be promised (a link on the way, no watch possible).
uint64_t GuardFile(const std::filesystem::path& file);

// True while nothing guarded has changed since the token was given.
bool GuardHolds(uint64_t token);

// Reads the kernel's reports now, also while a OneLookAtReports lives: after
// this process itself changed folders in the middle of a call.
void ApplyReportsNow();

// While one lives, the kernel's reports are read once, when it is made, not
// at every lookup on this thread: for a call that resolves one path, which
// then answers as of that moment.
class OneLookAtReports {
  public:
    OneLookAtReports();
    ~OneLookAtReports();
    OneLookAtReports(const OneLookAtReports&) = delete;
    OneLookAtReports& operator=(const OneLookAtReports&) = delete;
};

} // namespace win::detail
