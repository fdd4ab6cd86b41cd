/*
 * Judges whether a file line's copy would land on a file that setup must not replace. The
 * constructor collects the identities of the Windows and destination folders, the root, the
 * drives' folders and the protected files already on disk; Refuses then compares one target at a
 * time with them. Identity comes first, then the name within a known folder, then a walk up
 * through the holding folders, whose verdicts are kept per folder.
 */
#include "installer/logic/protected_targets.h"

#include "installer/logic/install_backups.h"
#include "installer/logic/uninstall_log.h"
#include "platform/drives.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The suite's own files in the Windows directory.
constexpr std::array<std::string_view, 3> kWindowsFiles = {"games.ini", "tess.ini", "progman.ini"};
// The installation's own files in its destination directory.
constexpr std::array<std::string_view, 2> kDestinationFiles = {"unin.ini", "unin.bak"};

// The existence check comes first because the id list of a folder not made yet would begin with an
// existing holder, which would then pass for the folder itself.
std::optional<win::FileId> FolderId(const std::string& path) {
    if (!win::DirectoryExists(path))
        return std::nullopt;
    const auto ids = win::GetFolderAndHolderIds(path);
    if (ids.empty())
        return std::nullopt;
    return ids.front();
}

// A colon also ends the folder part, so C:tess.ini gives tess.ini.
std::string LastName(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Names of these files are plain ASCII: folding its letters is enough.
bool NamedAmong(const std::string& path, auto names) {
    std::string name = LastName(path);
    std::ranges::transform(name, name.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return std::ranges::find(names, name) != names.end();
}

std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? "." : path.substr(0, separator + 1);
}

} // namespace

// The sets are a picture of the disk at construction. Protected files that do not exist yet have
// no entry to store and are caught by name in Refuses.
ProtectedTargets::ProtectedTargets(const std::string& windowsDirectory,
                                   const std::string& destination)
    : windows_(FolderId(windowsDirectory)), destination_(FolderId(destination)),
      root_(win::GetRootFolderId()) {
    for (const win::Drive& drive : win::GetDrives())
        if (const auto id = FolderId(std::string(1, drive.letter) + ":\\"))
            driveFolders_.insert(*id);
    for (const std::string_view name : kWindowsFiles)
        if (const auto id = win::LookAtCopyTarget(windowsDirectory + '\\' + std::string(name)))
            if (id->entry)
                files_.insert(*id->entry);
    for (const std::string& own : {UninstallLogPath(destination), BackupFolderPath(destination)})
        if (const auto id = win::LookAtCopyTarget(own))
            if (id->entry)
                files_.insert(*id->entry);
}

// A folder id that could not be found is an empty optional and equals no target folder, so its
// name rule simply does not apply.
bool ProtectedTargets::Refuses(const std::string& path, const win::CopyTarget& target) {
    if (target.entry && files_.contains(*target.entry))
        return true;
    // Covers a protected name not on disk yet: a copy to TESS.INI in the Windows directory is
    // refused even when no such file was there to identify.
    if (target.folder == windows_ && NamedAmong(path, kWindowsFiles))
        return true;
    if (target.folder == destination_ && NamedAmong(path, kDestinationFiles))
        return true;
    return InRootData(path, target.folder);
}

// Walking up from the folder, a drive's folder met first makes it a folder
// of that drive; the root met first makes it the root's own.
bool ProtectedTargets::InRootData(const std::string& path, win::FileId folder) {
    if (!root_)
        return false;
    // The verdict depends on the folder alone, so a second file for the same folder needs no walk.
    if (const auto known = inRootData_.find(folder); known != inRootData_.end())
        return known->second;
    bool inRoot = false;
    for (const win::FileId& holder : win::GetFolderAndHolderIds(FolderOf(path))) {
        // A drive whose folder is the root itself must not end the walk here, or the root's own
        // data would count as that drive's.
        if (driveFolders_.contains(holder) && holder != *root_)
            break;
        if (holder == *root_) {
            inRoot = true;
            break;
        }
    }
    inRootData_.emplace(folder, inRoot);
    return inRoot;
}
