// Speed of the launcher's catalogue at 1,000 to 100,000 entries: loading
// games.ini into the lists, the rebuild after one change, and the exit with
// a save. Run in a temporary root of its own; the growth is printed as the
// fitted complexity of each.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/launcher_files.h"
#include "launcher/logic/launcher_session.h"
#include "launcher/logic/launcher_view.h"
#include "platform/drives.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace {

const std::string kCataloguePath = "C:\\WINDOWS\\games.ini";

// A catalogue of `entries` entries, a third of them Windows programs, with
// names in no particular order.
LineList MakeCatalogue(std::size_t entries) {
    std::mt19937 random(1);
    static const char* const words[] = {"Chess",  "doom", "Pinball", "zork", "Tetris",
                                        "flight", "Golf", "\xE9lan", "Maze", "quest"};
    LineList raw;
    for (std::size_t i = 0; i < entries; ++i) {
        std::string name = std::string(words[random() % std::size(words)]) + " " +
                           std::to_string(random() % 1000000);
        if (i % 3 == 0)
            name += "+";
        raw.add(name);
        raw.add("C:\\GAMES\\PROG" + std::to_string(i) + "\\RUN.EXE");
        raw.add(i % 2 ? "NONE" : "C:\\GAMES\\PROG" + std::to_string(i) + "\\SETUP.EXE");
        raw.add(" ");
    }
    return raw;
}

class QuietView : public LauncherView {
  public:
    void ShowShut() override {}
    void ClearDetails() override {}
    void ShowHelpPage() override {}
    void ShowLists() override {}
    void RepaintNow() override {}
    void SetBar(int position) override { benchmark::DoNotOptimize(position); }
    bool RunClose() const override { return false; }
    void SetRunClose(bool) override {}
    bool AskYesNo(const std::string&) override { return true; }
    void ShowMessage(const std::string&) override {}
};

std::size_t Entries(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// games.ini with that many entries and a tess.ini beside it.
void WriteFiles(const benchmark::State& state) {
    MakeCatalogue(Entries(state)).saveToFile(kCataloguePath);
    LineList settings;
    settings.add(":runc");
    settings.add("false");
    settings.saveToFile("C:\\WINDOWS\\tess.ini");
}

// Start-up's share of the logic: read the file, fill the lists, step the bar,
// read the settings.
void StartupLoad(benchmark::State& state) {
    WriteFiles(state);
    QuietView view;
    for (auto _ : state) {
        LauncherSession session;
        session.Startup(view);
        benchmark::DoNotOptimize(session.catalogue.doslist().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StartupLoad)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// One added entry carried through every list, as after Add.
void RebuildAfterOneChange(benchmark::State& state) {
    Catalogue catalogue;
    catalogue.rawdata = MakeCatalogue(Entries(state));
    catalogue.loadlists();
    for (auto _ : state) {
        catalogue.addrecord("Added entry^C:\\ADDED.EXE^NONE");
        catalogue.rebuildraw();
        catalogue.loadlists();
        state.PauseTiming();
        catalogue.deleterecord(EntryKind::Dos, 0);
        catalogue.rebuildraw();
        catalogue.loadlists();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RebuildAfterOneChange)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The exit routine answered "Yes": the catalogue written, the bar emptied,
// the settings rewritten.
void ExitWithSave(benchmark::State& state) {
    WriteFiles(state);
    QuietView view;
    LauncherSession session;
    session.Startup(view);
    for (auto _ : state) {
        session.changed = true;
        session.saveonexit(view);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ExitWithSave)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

} // namespace
