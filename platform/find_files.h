#pragma once
// Every entry of a folder, as FindFirstFileA and FindNextFileA list
// "folder\*", whether a path reaches its file through a linked folder, and
// which file a name is, for comparisons that spelling cannot decide.
// Symbolic links are what Windows calls reparse points: they are reported,
// never followed.

#include "platform/files.h"

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// Which file an entry is, whatever name or path reaches it: the volume and
// the file's index on it, as GetFileInformationByHandle tells files apart.
// Two names are one file exactly when their ids are equal.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    auto operator<=>(const FileId&) const = default;
};

struct FoundFile {
    // The Windows spelling; empty when Windows cannot spell the host's name
    // (a character it forbids in names), so that no path can reach it.
    std::string name;
    // FILE_ATTRIBUTE_REPARSE_POINT for a symbolic link (whatever it points
    // to), FILE_ATTRIBUTE_DIRECTORY for a folder, otherwise
    // FILE_ATTRIBUTE_NORMAL.
    DWORD attributes;
    FileId id; // of the link itself for a link
};

// The entries of a folder without "." and "..", hidden ones included, in no
// particular order. nullopt when the folder cannot be read.
std::optional<std::vector<FoundFile>> FindFiles(std::string_view folder);

// True when a folder on the way to path, below the folder of its drive, is a
// symbolic link, so that the path names something somewhere else. The last
// name itself is not looked at: a link named directly is the link. A path
// that names nothing on this system counts as not linked.
bool PassesThroughSymbolicLink(std::string_view path);

// The id of what a path names, reached one folder at a time from its
// drive's folder as DeleteFileA reaches it: nullopt when nothing is there or
// a name on the way is a symbolic link. A link at the end is itself what
// the path names. It takes the folder the last deletion or look of this
// kind held, as DeleteFileA does: a removal looks at thousands of files in
// the same few folders before it deletes them.
std::optional<FileId> GetFileId(std::string_view path);

// The id of the file that a host path (one the user names, not a path on
// the drives) reaches, links followed as a write through it follows them;
// nullopt when nothing is there.
std::optional<FileId> GetHostFileId(const std::filesystem::path& hostPath);

// The ids of the folder a path names and of every folder that holds it, up
// to the top of the host's tree (above the drive's folder too, which other
// drives may reach). For a path that names nothing, the nearest folder on
// its way that exists stands in for it. Links are followed: this is the
// set of folders that a deletion must never reach, by whatever path.
std::vector<FileId> GetFolderAndHolderIds(std::string_view folder);

} // namespace win
