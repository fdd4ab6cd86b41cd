#include "remove/logic/uninstall.h"

#include "platform/files.h"
#include "remove/logic/batch_script.h"
#include "remove/logic/uninstall_log.h"

namespace uninstall {

void DeleteLoggedEntries(const LineList& un) {
    for (const std::string& entry : Entries(un)) {
        if (IsDirectoryEntry(entry))
            win::RemoveDirectoryA(DirectoryOfEntry(entry));
        else
            win::DeleteFileA(entry);
    }
}

void Uninstall(const LineList& un, LineList& batfile, std::string_view installDir) {
    WriteBatchScript(batfile, installDir, GroupFolder(un));
    DeleteLoggedEntries(un);
    StartBatchScript();
}

} // namespace uninstall
