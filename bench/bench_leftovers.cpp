// Speed of the count that remove makes before it writes its script: an
// installation directory of 1,000 to 100,000 installed files in 100-file
// folders, and as many files of the user's beside them. Run in a temporary
// root of its own; the growth is printed as the fitted complexity.

#include "platform/drives.h"
#include "remove/logic/leftovers.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Makes C:\APP with `files` logged files and as many unlogged ones, and
// returns the log.
LineList MakeInstallation(std::size_t files) {
    const fs::path app = win::RootDirectory() / "drive_c" / "APP";
    fs::remove_all(app);
    LineList un({"Title"});
    for (std::size_t i = 0; i < files; ++i) {
        const std::string folder = "DIR" + std::to_string(i / 100);
        fs::create_directories(app / folder / "mine");
        const std::string name = "FILE" + std::to_string(i) + ".DAT";
        std::ofstream(app / folder / name) << 'x';
        std::ofstream(app / folder / "mine" / name) << 'x';
        un.add("C:\\APP\\" + folder + "\\" + name);
    }
    un.add("+C:\\WINDOWS\\Start Menu\\Programs\\G\\");
    un.add(":C:\\APP\\");
    win::SetCurrentDirectoryA("C:\\APP");
    return un;
}

void BM_FindLeftovers(benchmark::State& state) {
    const auto files = static_cast<std::size_t>(state.range(0));
    const LineList un = MakeInstallation(files);
    for (auto _ : state) {
        const uninstall::Leftovers found = uninstall::FindLeftovers(un, "C:\\APP");
        if (found.files != files)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindLeftovers)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
