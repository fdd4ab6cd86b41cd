#pragma once
// Catalogues for the launcher's benchmarks.

#include "common/line_list.h"

#include <benchmark/benchmark.h>

#include <cstddef>

// A catalogue of that many entries as a real collection holds them: many
// entries share a common title ("Setup", "Install", "Doom II" ...), often
// with a number or year after it, some names differ from others only in
// letter case or begin with a lower-case or a Windows-1252 letter, and 35%
// are Windows programs. The entries stand in no particular order.
LineList MakeCatalogue(std::size_t entries);

// games.ini with that many entries, as the launcher writes it, and a
// tess.ini beside it, in the Windows directory.
void WriteLauncherFiles(std::size_t entries);

// A benchmark run at 1,000, 10,000, 100,000 and 1,000,000 entries, timed in
// milliseconds, with its growth fitted to n log n.
void CatalogueSizes(benchmark::internal::Benchmark* run);
