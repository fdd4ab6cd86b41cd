// The FAT12 reader: any bytes read as a floppy image, and every file it
// finds read through its runs.

#include "platform/fat12.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const win::MemoryBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const win::VolumeReading reading = win::ReadFat12Volume(bytes);
    if (!reading.volume)
        return 0;
    std::string piece;
    for (const win::VolumeEntry& entry : reading.volume->entries)
        for (const win::VolumeRun& run : entry.runs) {
            piece.resize(static_cast<std::size_t>(run.length));
            if (!bytes.Read(run.offset, piece.data(), piece.size()))
                __builtin_trap(); // a run the reader handed on lies outside the image
        }
    return 0;
}
