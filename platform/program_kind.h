#pragma once
// The kind of a program file, told by its format as Windows tells it, not by
// its name: the start of a process picks where the program runs from it, and
// a shell may pick an icon from it.

#include <filesystem>
#include <string_view>

namespace win {

enum class ProgramKind {
    Host,    // an ELF executable or a "#!" script: runs on the host
    Batch,   // a ".bat" file: runs in the command interpreter
    Dos,     // a ".com" file, or an MZ executable without a Windows header
    Windows, // an MZ executable whose new header is "PE" or "NE"
    Unknown, // anything else, or a file that cannot be read
};

ProgramKind GetProgramKind(const std::filesystem::path& hostFile);

namespace detail {

// The kind of the regular file that a host name names in an open folder,
// opened without following a symbolic link (a link is Unknown).
ProgramKind GetProgramKindIn(int folder, const std::string& hostName);

} // namespace detail

} // namespace win
