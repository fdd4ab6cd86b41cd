#pragma once
// Names of single files and folders as the host spells them (UTF-8) and as
// the programs spell them (Windows-1252), and how Windows matches them. The
// only place where a path component changes from one form to the other.

#include <filesystem>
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

// The entry of folder that the Windows name means: its exact spelling when
// that exists, otherwise an entry that matches without regard to case.
// Empty when the folder holds no such entry (or cannot be read).
std::filesystem::path FindEntry(const std::filesystem::path& folder, std::string_view windowsName);

} // namespace win::detail
