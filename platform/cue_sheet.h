#pragma once
// CUE sheets: the tracks of a CD kept as BIN files beside the sheet, and the
// data track's 2048-byte sectors read out of its raw ones. A FILE line must
// name a file in the sheet's own folder, so a sheet cannot send the reader
// to any other file of the host.

#include "platform/disc_volume.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

enum class TrackMode { Mode1Cooked, Mode1Raw, Mode2Raw, Audio };

struct CueTrack {
    int number = 0;
    std::string file; // the FILE line's name, as written
    TrackMode mode = TrackMode::Audio;
    std::uint64_t startFrame = 0; // INDEX 01, in frames of 1/75 s from the file's start
};

struct CueReading {
    std::vector<CueTrack> tracks; // in order; empty on failure
    std::string failure;
};

CueReading ReadCueSheet(std::string_view text);

// The bytes of one frame of the track as it is stored.
std::uint32_t RawSectorSize(TrackMode mode);

// A data track's 2048-byte sectors, from its first sector in the raw bytes
// of its file: the user data of each raw sector, its sync, header and
// (Mode 2) sub-header skipped.
class DataTrackBytes final : public VolumeBytes {
  public:
    DataTrackBytes(const VolumeBytes& raw, TrackMode mode, std::uint64_t startFrame,
                   std::uint64_t frames);
    std::uint64_t size() const override { return frames_ * kSector; }
    bool Read(std::uint64_t offset, char* out, std::size_t length) const override;
    // Whether the first raw sector starts as a raw data sector does.
    bool HasSync() const;

  private:
    static constexpr std::uint64_t kSector = 2048;
    const VolumeBytes& raw_;
    std::uint32_t rawSize_;
    std::uint32_t header_;
    std::uint64_t start_;
    std::uint64_t frames_;
};

// The data track's frames in a file of fileSize bytes: up to the next track
// in the same file, or to the file's end.
std::uint64_t DataTrackFrames(const std::vector<CueTrack>& tracks, std::size_t track,
                              std::uint64_t fileSize);

} // namespace win
