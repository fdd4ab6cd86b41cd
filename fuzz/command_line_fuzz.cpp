// Command lines as process start reads them: the program and its argument
// text of any line. Nothing is started.

#include "fuzz/fuzz_root.h"
#include "platform/processes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRoot();
    win::ParseCommandLine(AsText(data, size));
    return 0;
}
