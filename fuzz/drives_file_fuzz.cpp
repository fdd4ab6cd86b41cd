// The root's drives file: any bytes read as its drive lines, and a path on
// every drive looked up. Drive lines name host folders, so the lookups stay
// inside a folder of the fuzz root.

#include "fuzz/fuzz_root.h"
#include "platform/drives.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& root = FuzzRoot();
    std::ofstream(root / "drives", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (const win::Drive& drive : win::GetDrives())
        win::ToHostPath(std::string(1, drive.letter) + ":\\APP\\x");
    std::ofstream(root / "drives", std::ios::trunc) << "C=drive_c\r\n";
    return 0;
}
