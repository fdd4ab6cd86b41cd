#pragma once
// A DOS entry's own disc set: images that DOSBox mounts as one drive for the
// entry alone (entry_settings.h keeps it). Every image is opened and read
// through first, so a damaged, cut-off or misnamed image is refused by name
// before anything is written.

#include "platform/dosbox_settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The set on that letter, the disc at inDrive (from 0) in the drive at
// start; nullopt with the refusal when a letter is C: or Z: (the Windows
// drive and DOSBox's own), an image cannot be read, or the images are not
// all of one kind.
std::optional<win::OwnDiscDrive> OwnDiscsOf(char letter,
                                            const std::vector<std::filesystem::path>& images,
                                            std::size_t inDrive, std::string& refusal);

// The disc images among a folder's file names, as a set takes them: the CD
// images (.iso, .cue) by name, or else the floppy images. A BIN track is
// reached through its CUE sheet and is no image by itself.
std::vector<std::string> DiscImageNames(const std::vector<std::string>& fileNames);

// The first letter from D: on that no drive of the drives file holds and
// that is not among those taken.
std::optional<char> FreeDriveLetter(const std::vector<char>& taken = {});
