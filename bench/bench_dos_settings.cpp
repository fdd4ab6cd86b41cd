// DOS entries' own settings on a catalogue of 1,000,000 entries of which
// 100,000 have settings, against the same work without them, side by side
// in one run: the start-up (one load of dosset.ini beside games.ini), the
// lookup of the settings at a start, an Edit that renames an entry with
// settings, and a save at exit. Each line gives both medians and their
// ratio; the lookup and the Edit are also measured at 10,000 settings, so
// that their growth shows (a cost per entry would grow tenfold).
//
//   build/bin/bench_dos_settings

#include "bench/launcher_catalogue.h"
#include "bench/temporary_root.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/entry_settings.h"
#include "launcher/logic/launcher_session.h"
#include "launcher/logic/launcher_view.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kEntries = 1000000;

using Clock = std::chrono::steady_clock;

// The median of runs of a piece of work, each prepared first (untimed).
double Median(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

void PrintRatio(const char* what, double ours, double baseline) {
    std::printf("%-62s %10.6f s %10.6f s %7.2f\n", what, ours, baseline, ours / baseline);
}

// Settings for every sixth DOS entry, up to `count` of them.
void WriteSettings(std::size_t count) {
    LauncherSession session;
    QuietView view;
    session.Startup(view);
    EntrySettings settings;
    const auto& records = session.catalogue.records(EntryKind::Dos);
    for (std::size_t i = 0; i < records.size() && settings.size() < count; i += 6)
        settings.Set(EntryKeyOfRecord(records[i]),
                     {{"dosbox", "memsize", "8"}, {"cpu", "cycles", "max"}});
    settings.Save(EntrySettingsPath("C:\\WINDOWS"));
}

std::unique_ptr<LauncherSession> Started() {
    auto session = std::make_unique<LauncherSession>();
    QuietView view;
    session->Startup(view);
    return session;
}

// The current entry: the DOS item at that position.
void Select(LauncherSession& session, std::size_t item) {
    session.current.ListClick(session.catalogue, EntryKind::Dos, item);
}

// The settings looked up for 1,000 entries as the window's Run looks them up.
double Lookups(LauncherSession& session) {
    return Median(
        5, [] {},
        [&] {
            const std::size_t dos = session.catalogue.records(EntryKind::Dos).size();
            std::size_t found = 0;
            for (std::size_t i = 0; i < 1000; ++i) {
                Select(session, (i * 7919) % dos);
                if (const auto key = session.CurrentDosKey())
                    found += session.entrySettings().Of(*key).size();
            }
            benchmark::DoNotOptimize(found);
        });
}

// An Edit that renames the first DOS entry (which has settings), to the
// rebuilt lists.
double RenameEdit(LauncherSession& session) {
    int round = 0;
    return Median(
        5, [&] { Select(session, 0); },
        [&] {
            const Details shown = session.current.Shown();
            FinishEdit(session, {.saved = EditorFields{.name = shown.name + std::to_string(round++),
                                                       .run = shown.run,
                                                       .setup = shown.setup},
                                 .savePressed = true});
        });
}

} // namespace

int main() {
    const std::string root = EnterTemporaryRoot();
    if (root.empty())
        return 1;
    WriteLauncherFiles(kEntries);
    std::printf("%-62s %12s %12s %7s\n", "measure (1,000,000 entries)", "ours", "baseline",
                "ratio");

    const double plainStart = Median(
        3, [] {}, [] { Started(); });
    WriteSettings(100000);
    const double settingsStart = Median(
        3, [] {}, [] { Started(); });
    PrintRatio("start-up with 100,000 settings vs without", settingsStart, plainStart);

    const auto many = Started();
    const double manyLookups = Lookups(*many);
    const double manyEdit = RenameEdit(*many);
    WriteSettings(10000);
    const auto few = Started();
    PrintRatio("1,000 lookups at a start, 100,000 settings vs 10,000", manyLookups, Lookups(*few));
    PrintRatio("rename Edit of an entry, 100,000 settings vs 10,000", manyEdit, RenameEdit(*few));

    std::remove((root + "/drive_c/WINDOWS/dosset.ini").c_str());
    const auto none = Started();
    PrintRatio("rename Edit of an entry, 100,000 settings vs none", manyEdit, RenameEdit(*none));

    // Both carry their renames; the exit saves the catalogue and, beside it,
    // the settings that followed them.
    QuietView view;
    const double manySave = Median(
        1, [] {}, [&] { many->saveonexit(view); });
    const double noneSave = Median(
        1, [] {}, [&] { none->saveonexit(view); });
    PrintRatio("save at exit, 100,000 settings vs none", manySave, noneSave);

    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
