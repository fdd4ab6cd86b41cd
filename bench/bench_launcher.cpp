// Speed of the launcher's catalogue at 1,000 to 1,000,000 entries: loading
// games.ini into the lists, the rebuild after one change, the exit with a
// save, and the shell's --list --json and --export-csv, which stream every
// entry. Run in a temporary root of its own; the growth is printed as the
// fitted complexity of each.

#include "bench/launcher_catalogue.h"
#include "launcher/logic/catalogue.h"
#include "launcher/logic/catalogue_commands.h"
#include "launcher/logic/launcher_session.h"
#include "launcher/logic/launcher_view.h"
#include "platform/drives.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

std::size_t Entries(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// Start-up's share of the logic: read the file, fill the lists, step the bar,
// read the settings.
void StartupLoad(benchmark::State& state) {
    WriteLauncherFiles(Entries(state));
    QuietView view;
    for (auto _ : state) {
        LauncherSession session;
        session.Startup(view);
        benchmark::DoNotOptimize(session.catalogue.doslist().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StartupLoad)->Apply(CatalogueSizes);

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
BENCHMARK(RebuildAfterOneChange)->Apply(CatalogueSizes);

// The exit routine answered "Yes": the catalogue written, the bar emptied,
// the settings rewritten.
void ExitWithSave(benchmark::State& state) {
    WriteLauncherFiles(Entries(state));
    QuietView view;
    LauncherSession session;
    session.Startup(view);
    for (auto _ : state) {
        session.changed = true;
        session.saveonexit(view);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ExitWithSave)->Apply(CatalogueSizes);

// A stream that only counts what is written to it.
class CountingBuffer : public std::streambuf {
  public:
    std::size_t count = 0;

  protected:
    int_type overflow(int_type c) override {
        ++count;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += static_cast<std::size_t>(n);
        return n;
    }
};

// launcher --list --json: load games.ini, write every entry.
void ListAsJson(benchmark::State& state) {
    WriteLauncherFiles(Entries(state));
    CountingBuffer buffer;
    std::ostream out(&buffer);
    for (auto _ : state)
        benchmark::DoNotOptimize(ListCatalogue(ListForm::Json, out, out));
    benchmark::DoNotOptimize(buffer.count);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ListAsJson)->Apply(CatalogueSizes);

// launcher --export-csv: load games.ini, write every entry into a file of
// the root that replaces the one before.
void ExportCsv(benchmark::State& state) {
    WriteLauncherFiles(Entries(state));
    CountingBuffer buffer;
    std::ostream out(&buffer);
    const std::filesystem::path file = win::RootDirectory() / "catalogue.csv";
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportCatalogueCsv(file, out, out));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ExportCsv)->Apply(CatalogueSizes);

} // namespace
