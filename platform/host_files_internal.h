#pragma once
// Host-side building blocks of the file calls: the in-use test, and
// replacing a file through a temporary file that has no name until it is
// complete.

#include "platform/files.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

namespace win::detail {

// True when the file, whose status is info, is the program image of a
// running process. The file is name in the open folder folder (AT_FDCWD:
// name is a path).
bool IsProgramOfRunningProcess(int folder, const std::string& name, const struct stat& info);

// When a replaced file is on disk.
enum class Durability {
    // Before ReplaceFile returns: the file and then its folder are synced.
    Now,
    // At the next FlushCopiedFiles: the file system is remembered as written.
    Deferred,
};

// Writes a new file through writeContent into an unnamed temporary file in
// target's folder, gives it the permissions mode and then its name, over
// target if that exists. On any failure target is left as it was. An
// existing target is replaced through a hidden name (".vantorel-PID-N")
// that is renamed over it at once; where the file system has no unnamed
// files, the temporary file has that name from the start. A crash that
// leaves such a name behind is cleared up by the next write of any of our
// processes, once the process that made it has ended: into that folder, or,
// through the note it made first (hidden_names_internal.h), into any.
bool ReplaceFile(const std::string& target, mode_t mode, Durability durability,
                 const std::function<bool(int fd)>& writeContent);

// Writes a new file as ReplaceFile does, durably, but gives it its name only
// when nothing has that name: the link into place fails on a name taken,
// whenever it was taken. NameTaken then, and nothing is left behind.
NewFile CreateNewFile(const std::string& target, mode_t mode,
                      const std::function<bool(int fd)>& writeContent);

// A file's identity: its device and inode.
using Identity = std::pair<dev_t, ino_t>;

// ReplaceFile for a caller that has looked at the target and keeps what it
// found: the new file takes the place of exactly that entry (a symbolic
// link itself, never what it points to), or of none when expected is
// nullopt. When the target holds anything else at the moment the new file
// takes its name (another process changed it meanwhile), that stays and the
// call fails. On success, created is the new file's identity.
bool ReplaceEntry(const std::string& target, mode_t mode, Durability durability,
                  const std::function<bool(int fd)>& writeContent,
                  const std::optional<Identity>& expected, Identity& created);

// A folder held open for writing into it, and its host path, which names
// it to the hidden names' notes and to the syncing of deferred writes.
struct FolderForWrites {
    int fd;
    std::string host;
};

// Clears what killed processes of ours left behind before a write into the
// host folder: their hidden names there, and those that their notes name
// anywhere (see ReplaceFile). Each is done once per process.
void PrepareFolderForWrites(const std::string& folder);

// ReplaceEntry for a name in a folder held open, for a caller that writes
// many files into the same folder: no path is walked again, and the name
// goes into that very folder whatever has changed on the path to it since
// it was opened. The caller has made sure the folder is not write-protected,
// and prepared it with PrepareFolderForWrites.
// On success, made is the new file's status as it was written.
bool ReplaceEntryIn(const FolderForWrites& folder, const std::string& name, mode_t mode,
                    Durability durability, const std::function<bool(int fd)>& writeContent,
                    const std::optional<Identity>& expected, struct stat& made);

// Copies the bytes of one open file into another: in the kernel where it
// can, else through a buffer.
bool CopyContent(int from, int to);

// Syncs each file system that a Deferred ReplaceFile has written to since the
// last call. False when one of them reports a failure.
bool SyncDeferredWrites();

// Writes all bytes to fd, going on after short writes and interruptions.
bool WriteAll(int fd, const char* data, std::size_t size);

} // namespace win::detail
