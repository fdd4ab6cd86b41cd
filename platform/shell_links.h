#pragma once
// Shell links (".lnk" files) in the public Shell Link binary file format.

#include <optional>
#include <string>
#include <string_view>

namespace win {

struct ShellLink {
    std::string targetPath; // Windows path of the target
    std::string arguments;
    std::string workingDirectory;
    std::string description;
};

// Write or read a link file at a Windows path.
bool WriteShellLink(std::string_view linkPath, const ShellLink& link);
std::optional<ShellLink> ReadShellLink(std::string_view linkPath);

// The bytes of a link, and a link from bytes (for tests and tools).
std::string EncodeShellLink(const ShellLink& link);
std::optional<ShellLink> DecodeShellLink(std::string_view bytes);

} // namespace win
