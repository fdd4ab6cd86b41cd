#pragma once
// Disc images as drives of the stand-in: CD images (ISO 9660, or a CUE
// sheet with its BIN tracks) and FAT12 floppy images. A drive of the drives
// file (drives.h) may be a set of images for one program, disc 1, 2, ...,
// one of which is in the drive.
//
// Nothing here writes into an image. Programs that DOSBox runs see the
// images themselves through its image mount (dosbox.h); everything else
// (Windows programs through Wine, the suite's own programs through the file
// calls) sees the unpacked copy of the disc in the drive (disc_copies.h),
// which the file calls treat as a write-protected disc.

#include "platform/disc_volume.h"
#include "platform/unique_fd.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win {

enum class DiscKind { Cd, Floppy };

// The kind an image's name says: ".iso" and ".cue" a CD, ".img", ".ima" and
// ".vfd" a floppy (letter case aside); nullopt for any other name.
std::optional<DiscKind> DiscKindOfName(const std::filesystem::path& image);

// The images of one drive, in their order. The disc in the drive at start
// is images[inDrive]; all are of one kind.
struct DiscSet {
    std::vector<std::filesystem::path> images; // absolute
    std::size_t inDrive = 0;
    DiscKind kind = DiscKind::Cd;
};

// What makes an image the same file as before, as text: device, inode,
// size and modification time, and for a CUE sheet its data track's file's
// too, so that a changed BIN counts. Unpacked copies are kept per key and
// made again when it changes; nullopt when the host cannot look at the
// image.
std::optional<std::string> ImageKey(const std::filesystem::path& image);

// An image opened and read through: its kind, its volume (label, folders and
// files) and the bytes its files are read from.
class OpenedDisc {
  public:
    // Fails (nullopt) with failure naming the image and saying what is
    // wrong: not found, not what its name says, damaged or cut off.
    static std::optional<OpenedDisc> Open(const std::filesystem::path& image, std::string& failure);

    DiscKind kind() const { return kind_; }
    const DiscVolume& volume() const { return volume_; }
    // ImageKey as of the opening.
    const std::string& key() const { return key_; }
    // Bytes of the volume, as its runs name them.
    bool Read(std::uint64_t offset, char* out, std::size_t length) const;

  private:
    OpenedDisc() = default;
    DiscKind kind_ = DiscKind::Cd;
    DiscVolume volume_;
    std::string key_;
    std::vector<std::shared_ptr<VolumeBytes>> sources_; // the raw file, then a track's view
};

} // namespace win
