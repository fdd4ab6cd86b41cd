// Speed of mirroring a group of 1,000 to 100,000 items into the desktop's
// menu: the first reconcile, which writes every entry and icon, and the
// reconcile that finds nothing changed and writes nothing. Both should grow
// in line with the items.

#include "bench/big_group.h"
#include "bench/temporary_root.h"
#include "platform/desktop_menu.h"
#include "platform/drives.h"
#include "platform/progman/desktop_menu_update.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

void ClearMenu() {
    const auto folders = win::GetDesktopMenuFolders();
    for (const fs::path& folder :
         {folders->applications, folders->directories, folders->menus, folders->icons})
        fs::remove_all(folder);
}

void FirstReconcile(benchmark::State& state) {
    MakeBigGroup(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ClearMenu();
        state.ResumeTiming();
        const win::DesktopMenuResult result = progman::UpdateDesktopMenu();
        // An entry and an icon for each item whose program is there, and
        // the group's submenu, menu and icon.
        const std::int64_t present = state.range(0) - (state.range(0) + 1) / 3;
        if (result.written != static_cast<std::size_t>(2 * present + 3))
            state.SkipWithError("the reconcile did not write every file");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FirstReconcile)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void UnchangedReconcile(benchmark::State& state) {
    MakeBigGroup(state.range(0));
    ClearMenu();
    progman::UpdateDesktopMenu();
    for (auto _ : state) {
        const win::DesktopMenuResult result = progman::UpdateDesktopMenu();
        if (result.written != 0 || result.removed != 0)
            state.SkipWithError("a reconcile with nothing changed changed files");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(UnchangedReconcile)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    return RunBenchmarksInTemporaryRoot(argc, argv);
}
