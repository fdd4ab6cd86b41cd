#pragma once
// Names of single files and folders as the host spells them (UTF-8) and as
// the programs spell them (Windows-1252), and how Windows matches them. The
// only place where a path component changes from one form to the other.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win::detail {

std::filesystem::path ToHostName(std::string_view windowsName);
std::string ToWindowsName(const std::filesystem::path& hostName);

// True when Windows allows a file or folder of that name: not empty, and none
// of \ / : * ? " < > | or a character below 32. A host name that fails this
// has no Windows spelling; a backslash in it would read as a separator.
bool IsWindowsName(std::string_view windowsName);

// Windows' view of whether two names are the same: ASCII letters and the
// letters of Windows-1252 match regardless of case.
bool SameWindowsName(std::string_view a, std::string_view b);

// The name with every letter in lower case: two names are the same to
// Windows exactly when their folded forms are equal.
std::string FoldWindowsName(std::string_view windowsName);

// The entry of folder that the Windows name means: its exact spelling when
// that exists, otherwise an entry that matches without regard to case (of
// several, the first in byte order). Empty when the folder holds no such
// entry (or cannot be read). A name that is not there costs one look in the
// folder's index (see FindInFolderIndex), not a reading of the folder.
std::filesystem::path FindEntry(const std::filesystem::path& folder, std::string_view windowsName);

// The same answer as FindEntry for a name whose exact spelling is missing,
// found by reading the whole folder.
std::filesystem::path ScanForEntry(const std::filesystem::path& folder,
                                   std::string_view windowsName);

// The same answer as ScanForEntry from an index of the folder's folded
// names, built on the folder's first use and kept up to date by the kernel's
// reports of every name created, renamed or deleted in it, by any process.
// nullopt when the folder cannot be indexed (a network or unknown file
// system, whose changes are not all reported; no report channel left): the
// caller then reads the folder.
std::optional<std::filesystem::path> FindInFolderIndex(const std::filesystem::path& folder,
                                                       std::string_view foldedName);

} // namespace win::detail
