#pragma once
// Catalogues for the launcher's benchmarks.

#include "common/line_list.h"

#include <benchmark/benchmark.h>

#include <cstddef>

// A catalogue of that many entries, a third of them Windows programs, with
// names in no particular order.
LineList MakeCatalogue(std::size_t entries);

// games.ini with that many entries and a tess.ini beside it, in the Windows
// directory.
void WriteLauncherFiles(std::size_t entries);

// A benchmark run at 1,000, 10,000 and 100,000 entries, timed in
// milliseconds, with its growth fitted to n log n.
void CatalogueSizes(benchmark::internal::Benchmark* run);
