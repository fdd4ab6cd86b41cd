#pragma once
// Files and links that the stand-in keeps for itself under its root, made so
// that a program starting at the same moment never sees one half made.

#include <filesystem>
#include <string_view>

namespace win {

// Writes a file with its default content unless it is already there (a
// user's own version is kept), renaming it into place whole.
void WriteDefaultFile(const std::filesystem::path& file, std::string_view content);

// Points a symbolic link at a target, renaming a new link over the old one,
// so that the name never goes missing. Nothing is done when it already
// points there.
void ReplaceLink(const std::filesystem::path& link, const std::filesystem::path& target);

} // namespace win
