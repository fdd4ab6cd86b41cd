#pragma once
// Disc images made at test time with the real tools: ISO images with
// xorriso, floppy images with mtools, and CUE sheets with BIN tracks made
// from an ISO image here, their raw sectors laid out as a CD writer's
// reading program stores them.

#include <filesystem>
#include <map>
#include <string>

// Files by their path below the disc's root ('/' between folders).
using DiscFiles = std::map<std::string, std::string>;

// Why the tools are missing, or empty when they are here.
std::string DiscToolsMissing();

// An ISO 9660 image of the files, with Joliet names when joliet is set.
void MakeIso(const std::filesystem::path& image, const std::string& label, const DiscFiles& files,
             bool joliet = true);

// A 1.44 MB FAT12 floppy image of the files (8.3 names).
void MakeFloppy(const std::filesystem::path& image, const std::string& label,
                const DiscFiles& files);

enum class BinMode { Mode1Cooked, Mode1Raw, Mode2Raw };

// name.cue and name.bin in folder: the ISO image as the data track in the
// mode given, then, when audioFrames is not 0, an audio track of that many
// frames in the same BIN. Returns the sheet's path.
std::filesystem::path MakeCueBin(const std::filesystem::path& iso,
                                 const std::filesystem::path& folder, const std::string& name,
                                 BinMode mode, std::size_t audioFrames);

// A checksum of a file's bytes, to show that nothing wrote to it.
std::string FileChecksum(const std::filesystem::path& file);
