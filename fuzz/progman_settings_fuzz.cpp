// Program Manager's settings file: any bytes read, what was read written and
// read back the same, and every place read made to fit a screen.

#include "fuzz/fuzz_root.h"
#include "platform/progman/window_settings.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

// The screen lies left of the origin, from x -1280 up to 0, so fitting is also tried with negative
// coordinates.
void CheckFits(const progman::Placement& place) {
    const progman::Placement screen{-1280, 0, 1280, 1024};
    const progman::Placement fitted = progman::FitInto(place, screen);
    // The far edges are added in 64 bits, since a place that was left unfitted could overflow an
    // int sum.
    if (fitted.width < 1 || fitted.height < 1 || fitted.width > screen.width ||
        fitted.height > screen.height || fitted.x < screen.x || fitted.y < screen.y ||
        std::int64_t{fitted.x} + fitted.width > std::int64_t{screen.x} + screen.width ||
        std::int64_t{fitted.y} + fitted.height > std::int64_t{screen.y} + screen.height)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = FuzzRoot() / "progman.ini";
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before it is read.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const progman::WindowSettings settings = progman::ReadWindowSettings(file);
    if (settings.window)
        CheckFits(*settings.window);
    for (const progman::GroupPlacement& group : settings.groups)
        CheckFits(group.place);
    // Writing reuses the same path, and the second reading is compared with the first one, not
    // with the raw input.
    if (!progman::WriteWindowSettings(file, settings) ||
        progman::ReadWindowSettings(file) != settings)
        std::abort();
    return 0;
}
