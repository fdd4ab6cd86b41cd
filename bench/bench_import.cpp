// Speed of importing a folder of programs: the walk and the proposal over a
// tree of 1,000 to 100,000 files in folders of 100 (a program named like its
// folder, a larger one, a setup program, data files), a second import that
// finds every entry in the catalogue already, and the entries of 100 folders
// added to a catalogue of 1,000 to 1,000,000 entries. Run in a temporary root
// of its own; the growth is printed as the fitted complexity.

#include "bench/launcher_catalogue.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/program_import.h"
#include "platform/drives.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A DOS executable: an MZ header whose new-header offset is 0.
std::string DosProgram(std::size_t size) {
    std::string bytes(std::max<std::size_t>(size, 0x40), '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    return bytes;
}

// Makes C:\GAMES with `files` files, 100 a folder, 10 folders a group;
// returns the number of program folders.
std::size_t MakeTree(std::size_t files) {
    const fs::path games = win::RootDirectory() / "drive_c" / "GAMES";
    fs::remove_all(games);
    std::size_t folders = 0;
    for (std::size_t i = 0; i < files; i += 100, ++folders) {
        const std::string name = "P" + std::to_string(folders);
        const fs::path folder = games / ("G" + std::to_string(folders / 10)) / name;
        fs::create_directories(folder);
        std::ofstream(folder / (name + ".EXE"), std::ios::binary) << DosProgram(100);
        std::ofstream(folder / "BIG.EXE", std::ios::binary) << DosProgram(200);
        std::ofstream(folder / "SETUP.EXE", std::ios::binary) << DosProgram(100);
        for (std::size_t data = 3; data < 100; ++data)
            std::ofstream(folder / ("LEVEL" + std::to_string(data) + ".DAT")) << 'x';
    }
    return folders;
}

void BM_ProposeImport(benchmark::State& state) {
    const std::size_t folders = MakeTree(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const auto proposal = ProposeImport("C:\\GAMES");
        if (!proposal || proposal->entries.size() != folders)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(proposal);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProposeImport)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A second import: every proposed entry is in the catalogue already.
void BM_SkipCatalogued(benchmark::State& state) {
    const std::size_t folders = MakeTree(static_cast<std::size_t>(state.range(0)));
    const auto first = ProposeImport("C:\\GAMES");
    Catalogue catalogue;
    if (first)
        AddProposedEntries(catalogue, first->entries);
    for (auto _ : state) {
        state.PauseTiming();
        ImportProposal proposal = *first;
        state.ResumeTiming();
        SkipCatalogued(proposal, catalogue);
        if (!proposal.entries.empty() || catalogue.dosdata().size() != folders)
            state.SkipWithError("an entry was not skipped");
        benchmark::DoNotOptimize(proposal);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SkipCatalogued)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The skip and the one rebuild of an import into a large catalogue.
void BM_ImportIntoCatalogue(benchmark::State& state) {
    MakeTree(10000);
    const auto proposal = ProposeImport("C:\\GAMES");
    const LineList lines = MakeCatalogue(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Catalogue catalogue;
        catalogue.rawdata = lines;
        catalogue.loadlists();
        ImportProposal imported = *proposal;
        state.ResumeTiming();
        SkipCatalogued(imported, catalogue);
        AddProposedEntries(catalogue, imported.entries);
        if (catalogue.dosdata().size() + catalogue.windata().size() !=
            static_cast<std::size_t>(state.range(0)) + 100)
            state.SkipWithError("wrong count");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportIntoCatalogue)->Apply(CatalogueSizes);

} // namespace
