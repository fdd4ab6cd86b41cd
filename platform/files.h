#pragma once
// Files and directories with their Windows meaning. Every path is a Windows
// path (see drives.h). The calls return success or failure as Windows does;
// they raise nothing.
//
// Windows rules modelled here so that they hold even for root, who ignores
// permission bits:
// - A file whose owner-write bit is clear carries the read-only attribute; it
//   cannot be overwritten, deleted or opened for writing.
// - A file that is the program image of a running process is in use; it
//   cannot be overwritten or deleted.
// - A directory that is not empty cannot be removed.

#include "platform/win_types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Copies bytes and permissions. With failIfExists an existing target makes it
// fail. The copy is complete when it returns, and atomic: the target is the
// old file or the whole new one, never a part, and a temporary file that a
// crash leaves is removed by the next write (see WriteWholeFile). It is on disk at the latest after the next
// FlushCopiedFiles, which pays for the syncing of many copies at once.
bool CopyFileA(std::string_view existingFile, std::string_view newFile, bool failIfExists);
// Puts every copy that CopyFileA has made since the last call on disk: each
// file system written to is synced once. False when the system reports that
// something could not be written.
bool FlushCopiedFiles();
bool CreateDirectoryA(std::string_view path);

// DeleteFileA, RemoveDirectoryA and SetFileAttributesA reach their file one
// folder at a time from the drive's folder, each opened relative to the one
// before without following a symbolic link, and act on the name inside the
// last of them. A folder on the way that is a link (or that another process
// swaps for one while they run) leaves them failing, never acting on what
// the link points to. A link at the end is deleted itself.
bool DeleteFileA(std::string_view path);
// Removes an empty directory only; never a drive's folder, by whatever path.
bool RemoveDirectoryA(std::string_view path);

// Directory, read-only and hidden (a host name starting with '.'), or
// INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD GetFileAttributesA(std::string_view path);
// Only FILE_ATTRIBUTE_READONLY has an effect: it clears or sets the
// owner-write bit. Fails on a symbolic link, whose bits the host ignores.
bool SetFileAttributesA(std::string_view path, DWORD attributes);

// True when FindFirstFileA finds an entry of that name that is not a
// directory.
bool FileExists(std::string_view path);
// True when the path names a directory (GetFileAttributesA's directory bit).
bool DirectoryExists(std::string_view path);

// The entries that a directory-entry list shows for a folder: "[.]", "[..]",
// then "[name]" for each subfolder, in the suite's sorted order; hidden
// folders and files are left out. nullopt when the folder cannot be read.
std::optional<std::vector<std::string>> ListDirectoryEntries(std::string_view folder);

// The whole content of a file, or nullopt when it cannot be opened.
std::optional<std::string> ReadWholeFile(std::string_view path);

// Replaces a file with the given bytes atomically and durably: an unnamed
// temporary file beside it is written and flushed to disk, then given the
// target's name, and the folder is flushed, so that a crash or a full disk
// leaves the old file whole, and a file that was written survives a power
// loss. A hidden temporary name that a process killed at the wrong moment
// left behind is removed by the next write of a process of ours, into any
// folder, once the killed one has ended. Fails on a read-only or
// in-use target, a missing folder or a bad name. An existing file keeps its
// permissions.
bool WriteWholeFile(std::string_view path, std::string_view bytes);

// CreateFileA with CREATE_NEW and the bytes written: a new file that never
// replaces one. It is written and flushed to disk before it has a name, then
// linked into place, which fails when the name is taken, so there is no
// moment between a look and the write in which another file could appear
// and be overwritten. NameTaken when a file of that name (in any letter
// case) is already there; Failed on a missing folder, a bad name or a write
// that failed.
enum class NewFile { Written, NameTaken, Failed };
NewFile WriteNewFile(std::string_view path, std::string_view bytes);

// Hands each piece of a file's bytes on; false when it could not be written.
using BytePieces = std::function<bool(std::string_view piece)>;
// Replaces a file of the host (one the user names, not a path on the
// drives) as WriteWholeFile does, with bytes made piece by piece, so that
// a large file needs no room for all of it at once: `write` gives each
// piece to the function it is handed and returns false to fail the whole
// write, which then leaves the old file as it was.
bool ReplaceHostFile(const std::filesystem::path& path,
                     const std::function<bool(const BytePieces&)>& write);

} // namespace win
