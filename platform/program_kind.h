#pragma once
// The kind of a program file, told by its format as Windows tells it, not by
// its name: the start of a process picks where the program runs from it, and
// a shell may pick an icon from it.

#include "platform/win_types.h"

#include <filesystem>
#include <optional>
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

// The types of program that GetBinaryTypeA tells apart.
constexpr DWORD SCS_32BIT_BINARY = 0; // 32-bit Windows: PE32 for the Intel 386
constexpr DWORD SCS_DOS_BINARY = 1;   // DOS: a ".com" file or an MZ executable
constexpr DWORD SCS_WOW_BINARY = 2;   // 16-bit Windows: NE
constexpr DWORD SCS_OS216_BINARY = 5; // 16-bit OS/2: NE marked for OS/2
constexpr DWORD SCS_64BIT_BINARY = 6; // 64-bit Windows: PE32+ for x86-64

// The type of a DOS or Windows program file given by its Windows path; false
// for anything else, and for a Windows program whose headers are cut short or
// are for another processor.
bool GetBinaryTypeA(std::string_view applicationName, DWORD& binaryType);

namespace detail {

// The kind of the regular file that a host name names in an open folder,
// opened without following a symbolic link (a link is Unknown).
ProgramKind GetProgramKindIn(int folder, const std::string& hostName);

// GetBinaryTypeA of a host file.
std::optional<DWORD> GetBinaryTypeOf(const std::filesystem::path& hostFile);

} // namespace detail

} // namespace win
