#include "remove/logic/uninstall.h"

#include "platform/files.h"
#include "remove/logic/batch_script.h"
#include "remove/logic/restore_backups.h"
#include "remove/logic/uninstall_log.h"

namespace uninstall {
namespace {

// Files copied from read-only media keep the read-only attribute, which
// would make every deletion of them fail, the script's wait for remove's
// own program file included; so it is cleared, as uninstallers do.
void ClearReadOnly(const std::string& file) {
    const win::DWORD attributes = win::GetFileAttributesA(file);
    if (attributes == win::INVALID_FILE_ATTRIBUTES ||
        (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (attributes & win::FILE_ATTRIBUTE_READONLY) == 0)
        return;
    win::SetFileAttributesA(file, attributes & ~win::FILE_ATTRIBUTE_READONLY);
}

} // namespace

void DeleteLoggedEntries(const LineList& un) {
    const std::vector<win::FileId> programs = ProgramsFolderAndHolders();
    for (const std::string& entry : Entries(un)) {
        const bool isDirectory = IsDirectoryEntry(entry);
        const std::string path = isDirectory ? DirectoryOfEntry(entry) : entry;
        if (isDirectory) {
            // A directory line may name the Windows directory (the script's
            // last header); the Programs folder and those above it stay even
            // when they are empty.
            if (!IsAmong(programs, path))
                win::RemoveDirectoryA(path);
            continue;
        }
        // Most files go at the first try; one that did not is tried again
        // without its read-only attribute. A file that stays (in use) ends
        // without it, as when the attribute is cleared first.
        if (!win::DeleteFileA(path)) {
            ClearReadOnly(path);
            win::DeleteFileA(path);
        }
    }
}

void Uninstall(const LineList& un, LineList& batfile, std::string_view installDir,
               InstallDirRemoval removal, ScriptWait wait) {
    WriteBatchScript(batfile, installDir, GroupFolder(un), removal);
    DeleteLoggedEntries(un);
    // The user's files that the installer replaced come back before the
    // script may take the folder that keeps them.
    RestoreKeptFiles(installDir);
    ClearReadOnly(std::string(installDir) + "\\remove.exe");
    StartBatchScript(wait);
}

} // namespace uninstall
