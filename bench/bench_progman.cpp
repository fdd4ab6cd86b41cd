// Speed of the Program Manager window with one group of 1,000 to 100,000
// items: opening it, the time from its making to the first paint of the group
// window with items in it (against a minimal Qt window painted in the same
// run, printed as a ratio and as growth from one size to the next), a scroll
// by a page to its paint, the rescan that finds nothing changed, and the
// rescan after one item is added, against reading the whole folder as every
// rescan once did.

#include "bench/big_group.h"
#include "bench/temporary_root.h"
#include "platform/drives.h"
#include "platform/progman/group_window.h"
#include "platform/progman/progman_window.h"
#include "platform/progman/program_groups.h"
#include "platform/shell_links.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Made at the first need and taken down at the end of main: a static
// application would be taken down after Qt's own statics, which crashes.
std::unique_ptr<QApplication> application;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_progman";
    static char* argv[] = {name, nullptr};
    if (!application) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        application = std::make_unique<QApplication>(argc, argv);
    }
    return *application;
}

fs::path Programs() {
    return *win::ToHostPath(progman::ProgramsFolder());
}

void OpenWindow(benchmark::State& state) {
    Application();
    MakeBigGroup(state.range(0));
    for (auto _ : state) {
        ProgmanWindow window(Programs());
        benchmark::DoNotOptimize(window.groupWindow("Big"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenWindow)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// Notes the first paint of a widget that shows what `shown` says is ready.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget* widget, std::function<bool()> shown)
        : widget_(widget), shown_(std::move(shown)) {
        widget_->installEventFilter(this);
    }
    // Runs the event loop until that paint has happened.
    void Wait() {
        while (!painted_)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            10);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint && shown_()) {
            // The paint itself is part of the time.
            widget_->removeEventFilter(this);
            QCoreApplication::sendEvent(widget_, event);
            painted_ = true;
            return true;
        }
        return false;
    }

  private:
    QWidget* widget_;
    std::function<bool()> shown_;
    bool painted_ = false;
};

// From making the window to the first paint of the group window with its
// first items laid out in view.
void GroupShown(benchmark::State& state) {
    Application();
    MakeBigGroup(state.range(0));
    for (auto _ : state) {
        ProgmanWindow window(Programs());
        QListView* view = window.groupWindow("Big")->view();
        FirstPaint paint(view->viewport(), [view] {
            const QModelIndex first = view->model()->index(0, 0);
            return first.isValid() && view->viewport()->rect().intersects(view->visualRect(first));
        });
        window.show();
        paint.Wait();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GroupShown)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// Scrolling the group window down by a page to the paint of the items come
// into view, whose shortcuts are read as they come.
void ScrollOnePage(benchmark::State& state) {
    Application();
    MakeBigGroup(state.range(0));
    ProgmanWindow window(Programs());
    QListView* view = window.groupWindow("Big")->view();
    window.show();
    FirstPaint(view->viewport(), [] { return true; }).Wait();
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        FirstPaint paint(view->viewport(), [] { return true; });
        bar->setValue(bar->value() < bar->maximum() ? bar->value() + bar->pageStep() : 0);
        paint.Wait();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ScrollOnePage)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// The same for a main window of one label: the baseline of the above.
void MinimalWindowShown(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        QWidget window;
        auto* label = new QLabel("Program Manager");
        (new QVBoxLayout(&window))->addWidget(label);
        window.resize(560, 400);
        FirstPaint paint(label, [] { return true; });
        window.show();
        paint.Wait();
    }
}
BENCHMARK(MinimalWindowShown)->Unit(benchmark::kMillisecond);

void RescanUnchanged(benchmark::State& state) {
    Application();
    MakeBigGroup(state.range(0));
    ProgmanWindow window(Programs());
    for (auto _ : state)
        window.Refresh();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RescanUnchanged)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// What a rescan cost when it read every folder: the baseline of the two above.
void ReadEveryFolder(benchmark::State& state) {
    MakeBigGroup(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(progman::ListGroupItems(Programs() / "Big"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadEveryFolder)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void RescanAfterOneAdded(benchmark::State& state) {
    Application();
    MakeBigGroup(state.range(0));
    ProgmanWindow window(Programs());
    const fs::path added = Programs() / "Big" / "Added.lnk";
    win::ShellLink link;
    link.targetPath = "C:\\tool.bat";
    bool present = false;
    for (auto _ : state) {
        state.PauseTiming();
        present ? (void)fs::remove(added)
                : (void)(std::ofstream(added, std::ios::binary) << win::EncodeShellLink(link));
        present = !present;
        state.ResumeTiming();
        window.Refresh();
    }
    fs::remove(added);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RescanAfterOneAdded)
    ->Iterations(20)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

// The console report, followed by the group window's first paint against
// the minimal window's and its growth from one size to the next, in wall
// time and in CPU time (medians of the repetitions): on a busy machine the
// CPU time is the steadier of the two.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Every repetition, or only their medians when only aggregates are
        // reported.
        for (const Run& run : runs)
            if (!run.error_occurred &&
                (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")) {
                wall_[run.run_name.str()].push_back(run.GetAdjustedRealTime());
                cpu_[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
            }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Summary("wall", wall_);
        Summary("CPU", cpu_);
    }

  private:
    using Times = std::map<std::string, std::vector<double>>;

    static void Summary(const char* clock, Times& times) {
        const auto baseline = Median(times, "MinimalWindowShown");
        if (!baseline)
            return;
        std::printf("\nGroup window first paint, %s time (medians, ms):\n", clock);
        std::printf("  minimal Qt window: %.2f\n", *baseline);
        std::optional<double> previous;
        for (const char* items : {"1000", "10000", "100000"}) {
            const auto shown = Median(times, std::string("GroupShown/") + items);
            if (!shown)
                continue;
            std::printf("  %6s items: %8.2f  %6.1fx the minimal window", items, *shown,
                        *shown / *baseline);
            if (previous)
                std::printf("  growth %.1fx", *shown / *previous);
            std::printf("\n");
            previous = shown;
        }
    }

    static std::optional<double> Median(Times& times, const std::string& name) {
        auto found = times.find(name);
        if (found == times.end() || found->second.empty())
            return std::nullopt;
        std::vector<double>& all = found->second;
        std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
        return all[all.size() / 2];
    }

    Times wall_;
    Times cpu_;
};

} // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    const int status = RunBenchmarksInTemporaryRoot(argc, argv, &reporter);
    application.reset();
    return status;
}
