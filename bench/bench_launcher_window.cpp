// Speed of the launcher's main window at 1,000 to 1,000,000 entries: start-up
// from the window's creation to its filled lists, one whole key release in
// the search box (search, page, selection and boxes), and Add, Edit and
// Delete from the saved record to the rebuilt lists; showing an entry whose
// name is megabytes long. Runs offscreen.

#include "bench/launcher_catalogue.h"
#include "bench/temporary_root.h"
#include "launcher/windows/launcher_windows.h"
#include "launcher/windows/name_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

std::size_t Entries(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// Shows the main window and waits until its start-up has filled the lists.
void ShowStarted(LauncherWindows& windows) {
    windows.main.show();
    QApplication::setActiveWindow(&windows.main);
    while (windows.main.doslist->Count() == 0)
        QApplication::processEvents();
}

void StartupToFilledWindow(benchmark::State& state) {
    WriteLauncherFiles(Entries(state));
    for (auto _ : state) {
        auto windows = std::make_unique<LauncherWindows>();
        ShowStarted(*windows);
        state.PauseTiming();
        windows.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StartupToFilledWindow)->Apply(CatalogueSizes);

// A started window with the drop box open, made once per size.
class StartedWindow {
  public:
    explicit StartedWindow(std::size_t entries) {
        WriteLauncherFiles(entries);
        ShowStarted(windows_);
        windows_.main.dropbox();
    }
    Tmain& main() { return windows_.main; }

  private:
    LauncherWindows windows_;
};

// One key release after the box's text changed, as typing gives it.
void SearchKeyRelease(benchmark::State& state) {
    StartedWindow window(Entries(state));
    Tmain& main = window.main();
    const QString typed[] = {"c", "Ch", "do", "zork 5", QString(QChar(0xE9)), "g", "quest 99", ""};
    std::size_t next = 0;
    for (auto _ : state) {
        main.progselect->setText(typed[next++ % std::size(typed)]);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(main.progselect, &release);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SearchKeyRelease)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

enum class Change { Add, Edit, Delete };

// What Save (or a confirmed Delete) does to the catalogue, then the rebuild
// that every command ends with; the catalogue keeps its size from one
// iteration to the next.
void ChangeToRebuiltLists(benchmark::State& state, Change change) {
    StartedWindow window(Entries(state));
    Tmain& main = window.main();
    Catalogue& catalogue = main.session.catalogue;
    const std::string record = "Added entry^C:\\ADDED.EXE^NONE";
    for (auto _ : state) {
        switch (change) {
        case Change::Add:
            catalogue.addrecord(record);
            main.RebuildLists();
            state.PauseTiming();
            catalogue.deleterecord(EntryKind::Dos, 0);
            main.RebuildLists();
            state.ResumeTiming();
            break;
        case Change::Edit:
            catalogue.addrecord(record);
            catalogue.deleterecord(EntryKind::Dos, 0);
            main.RebuildLists();
            break;
        case Change::Delete:
            catalogue.deleterecord(EntryKind::Dos, 0);
            main.RebuildLists();
            state.PauseTiming();
            catalogue.addrecord(record);
            main.RebuildLists();
            state.ResumeTiming();
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(ChangeToRebuiltLists, Add, Change::Add)->Apply(CatalogueSizes);
BENCHMARK_CAPTURE(ChangeToRebuiltLists, Edit, Change::Edit)->Apply(CatalogueSizes);
BENCHMARK_CAPTURE(ChangeToRebuiltLists, Delete, Change::Delete)->Apply(CatalogueSizes);

// A click on an entry whose name is `range(0)` bytes long (a hand-edited
// catalogue), the page switch to it and a repaint of its list: what the
// window shows of the name is cut short, so the time does not grow with it.
void ShowLongName(benchmark::State& state) {
    const std::string name(static_cast<std::size_t>(state.range(0)), 'L');
    LineList catalogue({name, "C:\\LONG.EXE", "NONE", " ", "Short+", "C:\\S.EXE", "NONE", " "});
    catalogue.saveToFile("C:\\WINDOWS\\games.ini");
    LineList settings({":runc", "false"});
    settings.saveToFile("C:\\WINDOWS\\tess.ini");
    LauncherWindows windows;
    ShowStarted(windows);
    Tmain& main = windows.main;
    main.dropbox();
    for (auto _ : state) {
        main.PageControl1->setCurrentWidget(main.TabSheet1);
        main.doslist->SetItemIndex(0);
        emit main.doslist->Click();
        main.doslist->viewport()->repaint();
        main.PageControl1->setCurrentWidget(main.TabSheet2);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ShowLongName)
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::o1);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return RunBenchmarksInTemporaryRoot(argc, argv);
}
