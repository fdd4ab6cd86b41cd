// The ISO 9660 reader: any bytes read as a CD image, and every file it
// finds read through its runs.

#include "fuzz/volume_runs.h"
#include "platform/iso9660.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const win::MemoryBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    ReadEveryRun(bytes, win::ReadIsoVolume(bytes));
    return 0;
}
