// CUE sheets: any bytes read as a sheet; when it names a data track, the
// same bytes are read as that track's raw sectors and the ISO 9660 reader
// is run over the 2048-byte sectors it gives.

#include "platform/cue_sheet.h"
#include "platform/iso9660.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const win::CueReading reading = win::ReadCueSheet(text);
    if (reading.tracks.empty() || reading.tracks.front().mode == win::TrackMode::Audio)
        return 0;
    const win::MemoryBytes raw(text);
    const win::CueTrack& track = reading.tracks.front();
    const win::DataTrackBytes sectors(raw, track.mode, track.startFrame,
                                      win::DataTrackFrames(reading.tracks, 0, size));
    sectors.HasSync();
    win::ReadIsoVolume(sectors);
    return 0;
}
