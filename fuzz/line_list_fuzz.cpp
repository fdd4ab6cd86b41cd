// The line list's reading: any bytes split into lines, and lines written
// and read back unchanged.

#include "common/line_list.h"
#include "fuzz/fuzz_root.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LineList list;
    list.setText(AsText(data, size));
    for (const std::string& line : list)
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            std::abort();
    LineList again;
    again.setText(list.text());
    if (again != list)
        std::abort();
    return 0;
}
