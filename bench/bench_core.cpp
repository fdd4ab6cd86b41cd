// Speed of the line list's files and of path translation, run in a temporary
// root of its own.

#include "common/line_list.h"
#include "platform/drives.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A catalogue-like list of lineCount lines.
LineList MakeList(std::size_t lineCount) {
    LineList list;
    for (std::size_t i = 0; i < lineCount; ++i)
        list.add("Program " + std::to_string(i) + "^C:\\GAMES\\PROG" + std::to_string(i) +
                 "\\RUN.EXE^C:\\GAMES\\PROG" + std::to_string(i) + "\\SETUP.EXE");
    return list;
}

void SaveLineList(benchmark::State& state) {
    const LineList list = MakeList(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        list.saveToFile("C:\\bench.ini");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(list.text().size()));
}
BENCHMARK(SaveLineList)->Arg(1000)->Arg(100000);

void LoadLineList(benchmark::State& state) {
    const LineList list = MakeList(static_cast<std::size_t>(state.range(0)));
    list.saveToFile("C:\\bench.ini");
    LineList loaded;
    for (auto _ : state) {
        loaded.loadFromFile("C:\\bench.ini");
        benchmark::DoNotOptimize(loaded.count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(list.text().size()));
}
BENCHMARK(LoadLineList)->Arg(1000)->Arg(100000);

// An existing folder five levels deep, asked for in the wrong case so that
// every level is searched for.
void ToHostPathDeep(benchmark::State& state) {
    fs::create_directories(win::RootDirectory() / "drive_c" / "Program Files" / "Vendor" /
                           "Product" / "Data" / "Maps");
    for (auto _ : state)
        benchmark::DoNotOptimize(win::ToHostPath("c:\\PROGRAM FILES\\vendor\\PRODUCT\\data\\maps"));
}
BENCHMARK(ToHostPathDeep);

void ToWindowsPathDeep(benchmark::State& state) {
    const fs::path host =
        win::RootDirectory() / "drive_c" / "Program Files" / "Vendor" / "Product" / "Data" / "Maps";
    for (auto _ : state)
        benchmark::DoNotOptimize(win::ToWindowsPath(host));
}
BENCHMARK(ToWindowsPathDeep);

} // namespace
