// Shell link files: any bytes decoded, and a link that decodes encoded
// again and decoded once more.

#include "fuzz/fuzz_root.h"
#include "platform/shell_links.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto link = win::DecodeShellLink(AsText(data, size));
    if (!link)
        return 0;
    // What the stand-in writes itself it must read back.
    if (!win::DecodeShellLink(win::EncodeShellLink(*link)))
        std::abort();
    return 0;
}
