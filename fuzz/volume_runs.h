#pragma once
// What the fuzz targets of the disc readers check of a volume they read:
// every run of every file lies inside the bytes the reader was given.

#include "platform/disc_volume.h"

#include <string>

inline void ReadEveryRun(const win::VolumeBytes& bytes, const win::VolumeReading& reading) {
    if (!reading.volume)
        return;
    std::string piece;
    for (const win::VolumeEntry& entry : reading.volume->entries)
        for (const win::VolumeRun& run : entry.runs) {
            piece.resize(static_cast<std::size_t>(run.length));
            if (!bytes.Read(run.offset, piece.data(), piece.size()))
                __builtin_trap(); // a run the reader handed on lies outside the image
        }
}
