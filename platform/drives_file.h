#pragma once
// Changing the root's drives file (drives.h): one letter's lines replaced
// at a time, every other line kept as it is. The file is replaced whole
// (a temporary file beside it, synced, then renamed over it), so a reader
// sees the old file or the new one, never a part.

#include "platform/disc_images.h"

#include <filesystem>
#include <optional>
#include <string>

namespace win {

// The drives file's lines for a letter: "X=folder", or one "X:image=" line
// per disc with "X:image*=" for the one in the drive (when it is not the
// first). nullopt when a path holds a line break, which no line can hold.
std::optional<std::string> FolderDriveLines(char letter, const std::filesystem::path& folder);
std::optional<std::string> ImageDriveLines(char letter, const DiscSet& discs);

// Replaces every line of the letter (either form, either letter case) with
// lines, which may be empty to unmap it. False with failure when the file
// could not be written; it is then as it was.
bool RewriteDriveLines(char letter, const std::string& lines, std::string& failure);

} // namespace win
