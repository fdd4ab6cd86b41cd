// Speed of the Program Manager window with one group of 1,000 to 100,000
// items: opening it (every item's shortcut read and its icon chosen), the
// rescan that finds nothing changed, and the rescan after one item is added,
// against reading the whole folder as every rescan once did.

#include "bench/big_group.h"
#include "platform/drives.h"
#include "platform/progman/progman_window.h"
#include "platform/progman/program_groups.h"
#include "platform/shell_links.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_progman";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication application(argc, argv);
    return application;
}

fs::path Programs() {
    return *win::ToHostPath(progman::ProgramsFolder());
}

void OpenWindow(benchmark::State& state) {
    Application();
    MakeBigGroup(state.range(0));
    for (auto _ : state) {
        ProgmanWindow window(Programs());
        benchmark::DoNotOptimize(window.groupWindow("Big"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenWindow)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void RescanUnchanged(benchmark::State& state) {
    Application();
    MakeBigGroup(state.range(0));
    ProgmanWindow window(Programs());
    for (auto _ : state)
        window.Refresh();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RescanUnchanged)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// What a rescan cost when it read every folder: the baseline of the two above.
void ReadEveryFolder(benchmark::State& state) {
    MakeBigGroup(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(progman::ListGroupItems(Programs() / "Big"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadEveryFolder)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void RescanAfterOneAdded(benchmark::State& state) {
    Application();
    MakeBigGroup(state.range(0));
    ProgmanWindow window(Programs());
    const fs::path added = Programs() / "Big" / "Added.lnk";
    win::ShellLink link;
    link.targetPath = "C:\\tool.bat";
    bool present = false;
    for (auto _ : state) {
        state.PauseTiming();
        present ? (void)fs::remove(added)
                : (void)(std::ofstream(added, std::ios::binary) << win::EncodeShellLink(link));
        present = !present;
        state.ResumeTiming();
        window.Refresh();
    }
    fs::remove(added);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RescanAfterOneAdded)
    ->Iterations(20)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

} // namespace
