#pragma once
// Catalogues for the launcher's benchmarks.

#include "common/line_list.h"
#include "launcher/logic/launcher_view.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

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

// A window that shows nothing and answers every question "Yes".
class QuietView : public LauncherView {
  public:
    void ShowShut() override {}
    void ShowCurrent() override {}
    void ShowHelpPage() override {}
    void ShowLists() override {}
    void RepaintNow() override {}
    void SetBar(int position) override { benchmark::DoNotOptimize(position); }
    bool RunClose() const override { return false; }
    void SetRunClose(bool) override {}
    bool AskYesNo(const std::string&) override { return true; }
    void ShowMessage(const std::string&) override {}
};
