// The FAT12 reader: any bytes read as a floppy image, and every file it
// finds read through its runs.

#include "fuzz/volume_runs.h"
#include "platform/fat12.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const win::MemoryBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    ReadEveryRun(bytes, win::ReadFat12Volume(bytes));
    return 0;
}
