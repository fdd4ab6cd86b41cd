// Speed of mirroring a group of 1,000 to 100,000 items into the desktop's
// menu: the first reconcile, which writes every entry and icon, and the
// reconcile that finds nothing changed and writes nothing. Both should grow
// in line with the items.

#include "bench/temporary_root.h"
#include "platform/desktop_menu.h"
#include "platform/drives.h"
#include "platform/progman/desktop_menu_update.h"
#include "platform/progman/program_groups.h"
#include "platform/shell_links.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Programs() {
    return *win::ToHostPath(progman::ProgramsFolder());
}

// A group "Big" of `items` items, made once for each size, whose programs
// are a few real files of different kinds.
void MakeGroup(std::int64_t items) {
    static std::int64_t made = -1;
    if (made == items)
        return;
    fs::remove_all(Programs() / "Big");
    fs::create_directories(Programs() / "Big");
    const fs::path drive = *win::ToHostPath("C:\\");
    std::ofstream(drive / "tool.bat") << "@echo off\r\n";
    std::ofstream(drive / "readme.txt") << "text";
    const char* const targets[] = {"C:\\tool.bat", "C:\\readme.txt"};
    for (std::int64_t i = 0; i < items; ++i) {
        win::ShellLink link;
        link.targetPath = targets[i % 2];
        link.workingDirectory = "C:\\";
        std::ofstream(Programs() / "Big" / ("Item " + std::to_string(i) + ".lnk"),
                      std::ios::binary)
            << win::EncodeShellLink(link);
    }
    made = items;
}

void ClearMenu() {
    const auto folders = win::GetDesktopMenuFolders();
    for (const fs::path& folder :
         {folders->applications, folders->directories, folders->menus, folders->icons})
        fs::remove_all(folder);
}

void FirstReconcile(benchmark::State& state) {
    MakeGroup(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ClearMenu();
        state.ResumeTiming();
        const win::DesktopMenuResult result = progman::UpdateDesktopMenu();
        if (result.written != static_cast<std::size_t>(2 * state.range(0) + 3))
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
    MakeGroup(state.range(0));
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
