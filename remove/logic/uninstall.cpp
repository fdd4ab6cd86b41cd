#include "remove/logic/uninstall.h"

#include "platform/files.h"
#include "platform/kept_files.h"
#include "platform/kept_folders.h"
#include "remove/logic/added_lines.h"
#include "remove/logic/batch_script.h"
#include "remove/logic/restore_backups.h"
#include "remove/logic/restore_registry.h"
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

// The folder that holds a file entry, as the kept folders are looked up:
// the current directory for a bare name.
std::string FolderOf(const std::string& file) {
    const std::size_t slash = file.find_last_of('\\');
    if (slash == std::string::npos)
        return ".";
    return file.substr(0, slash == 2 ? slash + 1 : slash);
}

} // namespace

void DeleteLoggedEntries(const LineList& un, const WrittenFiles& written) {
    const win::KeptFolders kept = win::KeptFolders::Now();
    for (const std::string& entry : Entries(un)) {
        const bool isDirectory = IsDirectoryEntry(entry);
        const std::string path = isDirectory ? DirectoryOfEntry(entry) : entry;
        if (isDirectory) {
            // A directory line may name the Windows directory (the script's
            // last header); the folders the stand-in keeps stay even when
            // they are empty.
            if (!kept.WhyKept(path))
                win::RemoveDirectoryA(path);
            continue;
        }
        // The root's own files (drives, runners, ...) are never an
        // installation's, whatever a log says.
        if (kept.WhyKeptFileIn(FolderOf(path)))
            continue;
        // A file that changed since the installation wrote it stays.
        const WrittenStamp* stamp = written.StampOf(path);
        const auto deleteFile = [&path, stamp] {
            if (stamp)
                return win::DeleteWrittenFileA(path, *stamp);
            return win::DeleteFileA(path) ? win::WrittenFileDeletion::Deleted
                                          : win::WrittenFileDeletion::Failed;
        };
        // Most files go at the first try; one that did not is tried again
        // without its read-only attribute. A file that stays (in use) ends
        // without it, as when the attribute is cleared first.
        if (deleteFile() == win::WrittenFileDeletion::Failed) {
            ClearReadOnly(path);
            deleteFile();
        }
    }
}

std::vector<std::string> Uninstall(const LineList& un, LineList& batfile,
                                   std::string_view installDir, InstallDirRemoval removal,
                                   ScriptWait wait) {
    WriteBatchScript(batfile, installDir, GroupFolder(un), removal);
    DeleteLoggedEntries(un, WrittenFiles::Read(installDir));
    // The user's files that the installer replaced come back before the
    // script may take the folder that keeps them.
    RestoreRegistry(installDir);
    std::vector<std::string> keptBeside = RestoreKeptFiles(installDir);
    TakeOutAddedLines(installDir);
    ClearReadOnly(std::string(installDir) + "\\remove.exe");
    StartBatchScript(wait);
    return keptBeside;
}

} // namespace uninstall
