#pragma once
// Replacing files that the caller does not own without losing them: a look
// at what a copy would replace, a copy that replaces exactly that, a second
// name that keeps it, and the way back. Every path is a Windows path; the
// folders on the way are followed as CopyFileA follows them (as Windows
// follows a junction), the last name never: a symbolic link there is the
// entry itself.

#include "platform/find_files.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace win {

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;

struct CopyTarget {
    FileId folder;               // the folder that holds the name
    std::optional<FileId> entry; // what the name holds now; nullopt when nothing
    bool entryIsFolder = false;
};

// What a copy to path would replace. nullopt when its folder does not exist.
std::optional<CopyTarget> LookAtCopyTarget(std::string_view path);

// CopyFileA, overwriting, that replaces exactly `replaced`, the entry that
// LookAtCopyTarget found (nullopt: the name must be free). When another
// process has put something else there meanwhile, that stays and the copy
// fails. The new file's id; nullopt on failure.
std::optional<FileId> CopyFileOverA(std::string_view existingFile, std::string_view newFile,
                                    const std::optional<FileId>& replaced);

// What tells a file as a copy left it from the same file written since, or
// from another file put in its place: its inode, size and modification
// time.
struct EntryStamp {
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const EntryStamp&) const = default;
};

// The stamp of an entry's status.
EntryStamp EntryStampOf(const struct stat& status);

// Whether a file whose stamp is now is still the one a run wrote and
// stamped `written`: its size and modification time, to the nanosecond,
// are the same. The inode may differ: a removal puts the files it kept back
// as copies with their times, so a file that a later installation replaced,
// and that its removal put back, is the earlier installation's again.
bool IsAsWritten(const EntryStamp& now, const EntryStamp& written);

// A copy as CopyTargets made it: its id, and its stamp as it was written.
struct MadeCopy {
    FileId id;
    EntryStamp stamp;
};

// LookAtCopyTarget and CopyFileOverA for a run that copies many files into
// the same few folders. The folder of the last target looked at stays open
// while the path leads to it, and the copy after a look puts its file into
// exactly the folder looked in, under the name looked at: no walk of the
// path, and no look again at what was just looked at.
class CopyTargets {
  public:
    CopyTargets();
    ~CopyTargets();
    CopyTargets(const CopyTargets&) = delete;
    CopyTargets& operator=(const CopyTargets&) = delete;

    // What a copy to path would replace, as LookAtCopyTarget tells it.
    std::optional<CopyTarget> Look(std::string_view path);
    // CopyFileOverA to the target looked at last, in place of exactly
    // `replaced`; nullopt on failure, and when the last look found no folder.
    std::optional<MadeCopy> CopyOver(std::string_view existingFile,
                                     const std::optional<FileId>& replaced);

  private:
    struct Held;
    struct Looked {
        std::string name; // in the held folder, as the host spells it
        std::optional<struct stat> entry;
    };
    std::unique_ptr<Held> held_;
    std::optional<Looked> looked_;
};

// Keeps the entry at path, which must be `expected`, under keptPath, a name
// not in use: a copy with its bytes, permissions and times (a symbolic link
// is made anew, pointing where it points), whole and on disk when this
// returns.
bool KeepFileA(std::string_view path, std::string_view keptPath, FileId expected);

// Gives the file (or symbolic link) existing the name newName: with
// MOVEFILE_REPLACE_EXISTING in place of a file there (never of a folder),
// with MOVEFILE_COPY_ALLOWED across file systems as a copy such as
// KeepFileA makes, the original deleted once the copy is in place.
bool MoveFileExA(std::string_view existing, std::string_view newName, DWORD flags);

// Deletes the file, symbolic link or empty folder at path, only when it is
// `expected`: for taking back exactly what a run made itself.
bool RemoveEntryA(std::string_view path, FileId expected);

// The names under which a file at path is kept beside it, in the order
// they are taken: number 0 is path with ".bak"; later ones put the number,
// three digits at least, before it, so that they sort in the order they
// were made.
std::string NumberedBackupPath(std::string_view path, std::size_t number);

// The stamp of the entry at path (a symbolic link itself, not followed).
std::optional<EntryStamp> GetEntryStampA(std::string_view path);

// Which file an entry is and its stamp, from one look at it, reached as
// GetFileId reaches it (a name on the way that is a link gives nothing), as
// GetFileInformationByHandle tells both.
struct FileInformation {
    FileId id;
    EntryStamp stamp;
};
std::optional<FileInformation> GetFileInformationA(std::string_view path);

// DeleteFileA for a file that a run wrote and whose stamp it noted: one
// that is no longer as written (see IsAsWritten) was changed since and
// stays. The stamp is compared
// with what the deletion itself finds in the folder it deletes in, so no
// look at the file by another way comes between.
enum class WrittenFileDeletion { Deleted, Changed, Failed };
WrittenFileDeletion DeleteWrittenFileA(std::string_view path, const EntryStamp& written);

// The root's own folder, which holds the stand-in's files and the drives'
// folders.
std::optional<FileId> GetRootFolderId();

} // namespace win
