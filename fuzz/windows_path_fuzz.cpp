// Windows paths: any text looked up on the host, made a full path, and the
// host path turned back into a Windows path. Nothing may leave the root.

#include "fuzz/fuzz_root.h"
#include "platform/drives.h"
#include "platform/find_files.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& root = FuzzRoot();
    const std::string_view path = AsText(data, size);
    win::GetFullPathNameA(path);
    win::PassesThroughSymbolicLink(path);
    if (const auto host = win::ToHostPath(path)) {
        const std::filesystem::path below = host->lexically_relative(root / "drive_c");
        if (below.empty() || *below.begin() == "..")
            std::abort(); // drive C is the only drive
        win::ToWindowsPath(*host);
    }
    return 0;
}
