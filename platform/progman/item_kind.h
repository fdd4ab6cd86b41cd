#pragma once
// The kind of program an item starts, told by the target file's format as
// the stand-in's process start tells it; the window picks the item's icon
// by it.

#include <filesystem>
#include <string_view>

namespace progman {

enum class ItemKind { HostProgram, DosProgram, WindowsProgram, BatchFile, OtherFile, MissingFile };

// The kind of the file at a Windows path.
ItemKind KindOfTarget(std::string_view windowsPath);
// The kind of the file at a host path.
ItemKind KindOfHostFile(const std::filesystem::path& hostPath);

} // namespace progman
