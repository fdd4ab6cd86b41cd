#pragma once
// Every entry of a folder, as FindFirstFileA and FindNextFileA list
// "folder\*", and whether a path reaches its file through a linked folder.
// Symbolic links are what Windows calls reparse points: they are reported,
// never followed.

#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

struct FoundFile {
    // The Windows spelling; empty when Windows cannot spell the host's name
    // (a character it forbids in names), so that no path can reach it.
    std::string name;
    // FILE_ATTRIBUTE_REPARSE_POINT for a symbolic link (whatever it points
    // to), FILE_ATTRIBUTE_DIRECTORY for a folder, otherwise
    // FILE_ATTRIBUTE_NORMAL.
    DWORD attributes;
};

// The entries of a folder without "." and "..", hidden ones included, in no
// particular order. nullopt when the folder cannot be read.
std::optional<std::vector<FoundFile>> FindFiles(std::string_view folder);

// True when a folder on the way to path, below the folder of its drive, is a
// symbolic link, so that the path names something somewhere else. The last
// name itself is not looked at: a link named directly is the link. A path
// that names nothing on this system counts as not linked.
bool PassesThroughSymbolicLink(std::string_view path);

} // namespace win
