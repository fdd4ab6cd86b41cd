// The launcher's main window with catalogues of 1,000 to 1,000,000 entries
// of realistic repeated titles, as a new user meets it, against a plain
// QListView showing the same names, measured side by side in one run:
//
// - start: from the window's making to the first paint with the lists
//   filled (wall and CPU time); the baseline reads the same file and paints
//   a QListView over its names;
// - memory: heap in use after start-up and idle time, less the catalogue
//   file's own bytes, per entry (and the resident set's growth per entry);
// - Add, Edit and Delete in the real window: from the click on "Save" or
//   "Yes" to the first paint of the rebuilt list;
// - the first key typed into the search box once the window is idle after
//   start-up, to its paint.
//
// Every measure runs in a process of its own (so memory figures start from
// the same point), the two sides alternating; medians are printed, with the
// ratio to the baseline and the growth from the size before.
//
//   build/bin/bench_launcher_scale [ENTRIES...]   (default 1000 10000 100000 1000000)

#include "bench/launcher_catalogue.h"
#include "bench/temporary_root.h"
#include "launcher/windows/launcher_windows.h"
#include "launcher/windows/name_list.h"
#include "platform/drives.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A moment in wall-clock and CPU time.
struct Moment {
    double wall = 0;
    double cpu = 0;

    static Moment Now() {
        timespec cpuTime{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuTime);
        return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count(),
                static_cast<double>(cpuTime.tv_sec) + static_cast<double>(cpuTime.tv_nsec) * 1e-9};
    }
};

// What one process measured; times in seconds, memory in bytes.
struct Figures {
    double startWall = 0;
    double startCpu = 0;
    double heap = 0;
    double resident = 0;
    double add = 0;
    double edit = 0;
    double remove = 0;
    double firstKey = 0;
};

double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double ResidentBytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The heap and the resident set as they were when made; Record puts their
// growth since into the figures.
class MemoryMark {
  public:
    MemoryMark() : heap_(HeapInUse()), resident_(ResidentBytes()) {}
    void Record(Figures& figures) const {
        figures.heap = HeapInUse() - heap_;
        figures.resident = ResidentBytes() - resident_;
    }

  private:
    double heap_;
    double resident_;
};

// Notes the first paint of a widget once it is armed.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    void Arm(std::function<bool()> ready) {
        ready_ = std::move(ready);
        painted_.reset();
    }
    // Handles events until the watched paint came.
    Moment Wait() {
        while (!painted_)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return *painted_;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && ready_ && !painted_ && ready_())
            painted_ = Moment::Now();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool()> ready_;
    std::optional<Moment> painted_;
};

void Idle() {
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs `work` when the next modal window's loop handles events, then clicks.
void ClickLater(std::function<void()> work) {
    QTimer::singleShot(0, std::move(work));
}

Figures MeasureLauncher() {
    Figures figures;
    const MemoryMark memory;
    const Moment start = Moment::Now();
    LauncherWindows windows;
    Tmain& main = windows.main;
    PaintWatch startPaint(&main);
    startPaint.Arm([&main] { return main.doslist->Count() > 0; });
    main.show();
    QApplication::setActiveWindow(&main);
    const Moment filled = startPaint.Wait();
    figures.startWall = filled.wall - start.wall;
    figures.startCpu = filled.cpu - start.cpu;
    Idle();
    memory.Record(figures);

    main.dropbox();
    Idle();
    const Moment keyStart = Moment::Now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, "d");
    QApplication::sendEvent(main.progselect, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_D, Qt::NoModifier, "d");
    QApplication::sendEvent(main.progselect, &release);
    QApplication::processEvents();
    figures.firstKey = Moment::Now().wall - keyStart.wall;

    // The changes act on the DOS page, where their paint is seen.
    main.PageControl1->setCurrentWidget(main.TabSheet1);
    Idle();
    bool reset = false;
    QObject::connect(main.doslist->model(), &QAbstractItemModel::modelReset,
                     [&reset] { reset = true; });
    PaintWatch listPaint(main.doslist->viewport());
    const auto timed = [&](QPushButton* command, const std::function<QPushButton*()>& answer) {
        reset = false;
        listPaint.Arm([&reset] { return reset; });
        Moment clicked;
        ClickLater([&] {
            QPushButton* button = answer();
            clicked = Moment::Now();
            button->click();
        });
        command->click();
        const double seconds = listPaint.Wait().wall - clicked.wall;
        Idle();
        return seconds;
    };
    const auto select = [&main](int item) {
        main.doslist->SetItemIndex(item);
        emit main.doslist->Click();
    };
    figures.add = timed(main.Add, [&windows] {
        windows.adddata.aname->setText("Added Entry");
        windows.adddata.arun->setText("C:\\ADDED\\ADDED.EXE");
        windows.adddata.asetup->setText("NONE");
        return windows.adddata.save;
    });
    select(main.doslist->Count() / 2);
    figures.edit = timed(main.edit, [&windows] {
        windows.adddata.aname->setText("Edited Entry");
        return windows.adddata.save;
    });
    select(main.doslist->Count() / 3);
    figures.remove = timed(main.delete_, [&windows] { return windows.yesno.yes; });
    return figures;
}

Figures MeasureBaseline() {
    Figures figures;
    const MemoryMark memory;
    const Moment start = Moment::Now();
    LineList lines;
    lines.loadFromFile("C:\\WINDOWS\\games.ini");
    QStringList names;
    names.reserve(static_cast<qsizetype>(lines.count() / 4));
    for (std::size_t i = 0; i < lines.count(); i += 4)
        names.append(win::ToQt(lines.at(i)));
    lines.clear();
    QStringListModel model(names);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(409, 268);
    PaintWatch paint(view.viewport());
    paint.Arm([] { return true; });
    view.show();
    const Moment shown = paint.Wait();
    figures.startWall = shown.wall - start.wall;
    figures.startCpu = shown.cpu - start.cpu;
    Idle();
    memory.Record(figures);
    return figures;
}

// Runs a measure in a child process with its own application.
Figures InChild(Figures (*measure)()) {
    int channel[2];
    if (pipe(channel) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        int argc = 1;
        char name[] = "bench_launcher_scale";
        char* argv[] = {name, nullptr};
        // The offscreen platform's notices would bury the table.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QApplication application(argc, argv);
        const Figures figures = measure();
        const bool written = write(channel[1], &figures, sizeof figures) == sizeof figures;
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    Figures figures;
    const bool read_ = read(channel[0], &figures, sizeof figures) == sizeof figures;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measuring process failed\n");
        std::exit(1);
    }
    return figures;
}

double Median(std::vector<Figures>& runs, double Figures::*field) {
    std::vector<double> values;
    for (const Figures& run : runs)
        values.push_back(run.*field);
    std::ranges::sort(values);
    return values[values.size() / 2];
}

struct Row {
    std::size_t entries;
    Figures ours;
    Figures base;
};

Figures Medians(std::vector<Figures>& runs) {
    Figures m;
    for (double Figures::*field :
         {&Figures::startWall, &Figures::startCpu, &Figures::heap, &Figures::resident,
          &Figures::add, &Figures::edit, &Figures::remove, &Figures::firstKey})
        m.*field = Median(runs, field);
    return m;
}

void Print(const std::vector<Row>& rows, const std::vector<double>& fileBytes) {
    std::printf("\n%9s | %-27s | %-27s | %-19s | %-26s | %s\n", "entries",
                "start wall ms (base, x, gr)", "start CPU ms (base, x, gr)", "bytes/entry heap/rss",
                "add/edit/delete ms to paint", "first key ms");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const double n = static_cast<double>(row.entries);
        const auto growth = [&](double Figures::*field) {
            return i == 0 ? 0.0 : row.ours.*field / (rows[i - 1].ours.*field);
        };
        std::printf("%9zu | %7.1f (%6.1f, %4.2f, %4.1f) | %7.1f (%6.1f, %4.2f, %4.1f) | "
                    "%5.0f/%5.0f (b %3.0f) | %7.1f %7.1f %7.1f   | %6.2f\n",
                    row.entries, row.ours.startWall * 1e3, row.base.startWall * 1e3,
                    row.ours.startWall / row.base.startWall, growth(&Figures::startWall),
                    row.ours.startCpu * 1e3, row.base.startCpu * 1e3,
                    row.ours.startCpu / row.base.startCpu, growth(&Figures::startCpu),
                    (row.ours.heap - fileBytes[i]) / n, (row.ours.resident - fileBytes[i]) / n,
                    (row.base.heap - fileBytes[i]) / n, row.ours.add * 1e3, row.ours.edit * 1e3,
                    row.ours.remove * 1e3, row.ours.firstKey * 1e3);
    }
    std::printf("\nbytes/entry: beyond the catalogue file's own bytes (b: the baseline's heap).\n"
                "x: ratio to the baseline; gr: growth from the size before.\n"
                "Goals at 1,000,000: start <= 1500 ms wall and <= 1000 ms CPU, <= 150 "
                "bytes/entry, growth 100k->1M <= 12x, add/edit/delete <= 100 ms, first key "
                "<= 16 ms.\n");
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::stoul(argv[i]));
    if (sizes.empty())
        sizes = {1000, 10000, 100000, 1000000};

    const std::string root = EnterTemporaryRoot();
    if (root.empty())
        return 1;

    std::vector<Row> rows;
    std::vector<double> fileBytes;
    for (const std::size_t entries : sizes) {
        WriteLauncherFiles(entries);
        fileBytes.push_back(static_cast<double>(
            std::filesystem::file_size(*win::ToHostPath("C:\\WINDOWS\\games.ini"))));
        const int runs = entries >= 1000000 ? 3 : 5;
        std::vector<Figures> ours;
        std::vector<Figures> base;
        for (int run = 0; run < runs; ++run) {
            base.push_back(InChild(MeasureBaseline));
            ours.push_back(InChild(MeasureLauncher));
        }
        rows.push_back({entries, Medians(ours), Medians(base)});
        std::fprintf(stderr, "%zu entries measured\n", entries);
    }
    Print(rows, fileBytes);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
