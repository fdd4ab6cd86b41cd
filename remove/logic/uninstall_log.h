#pragma once
// Reading the uninstall log: line 0 is the product's title, every later line
// one entry. An entry starting with ':' or '+' is a directory entry, whose
// path lies between that prefix and a last character that is thrown away;
// any other entry names a file with the whole line.

#include "common/line_list.h"
#include "platform/find_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

// The log's file name, in the installation directory.
inline constexpr std::string_view kLogName = "unin.ini";

bool IsDirectoryEntry(std::string_view entry);
// The entry without its first and last characters.
std::string DirectoryOfEntry(std::string_view entry);

// Lines 1 to last, empty lines passed over.
std::vector<std::string> Entries(const LineList& un);

// Raises a clear failure unless the log has a title, at least one entry and
// the group line (a directory entry) before the last entry.
void RequireCompleteLog(const LineList& un);

// The Start Menu's Programs folder and every folder that holds it, by
// identity: the folders that removing a group must never take.
std::vector<win::FileId> ProgramsFolderAndHolders();

// True when path names one of folders, by whatever spelling or drive.
bool IsAmong(const std::vector<win::FileId>& folders, std::string_view path);

// Raises a clear failure for a log that is incomplete (see above), or of
// whose group lines ('+') one, or the line in the group line's place, names
// the Start Menu's Programs folder itself or a folder above it: the walk and
// the script would remove that folder with the group. Folders are compared
// by identity, not by spelling.
void RequireSafeLog(const LineList& un);

// The Start Menu folder that the script removes at the end: the entry
// before the last, its first and last characters cut. Raises as
// RequireSafeLog does.
std::string GroupFolder(const LineList& un);

} // namespace uninstall
