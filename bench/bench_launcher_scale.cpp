// The launcher's main window with catalogues of 1,000 to 1,000,000 entries
// of realistic repeated titles, as a new user meets it, against a plain
// QListView showing the same names, measured side by side in one run. The
// window is made inside the measuring process (offscreen):
//
// - start: from the window's making to its first paint with the lists
//   filled (wall and CPU time; the window opens on its Help page); the
//   baseline reads the same file, sorts the names without regard to case
//   and paints a QListView over them, its first rows laid out;
// - memory: heap in use after start-up and idle time, less the catalogue
//   file's own bytes, per entry (and the resident set's growth per entry);
// - Add, Edit and Delete in the real window: from the click on "Save" or
//   "Yes" to the first paint of the list with its rows laid out after the
//   change; the baseline inserts, renames and removes a row of its
//   QStringListModel and waits for the same paint;
// - the first key typed into the search box once the window is idle after
//   start-up, to its paint.
//
// Then the whole programs as a user starts them, on a virtual X screen
// (virtual_screen.h): the real `launcher` process with the catalogue in a
// temporary root, and as the baseline this program again in a mode that
// shows the plain QListView, each timed from its start to the screen it
// settles on: the baseline's filled list, the launcher's Help page with the
// tab captions counting the entries loaded.
//
// The catalogue is measured as the launcher writes it and in the order of a
// hand-edited or imported file. Every measure runs in a process of its own
// (so memory figures start from the same point), the two sides alternating;
// medians are printed, with the ratio to the baseline and the growth from
// the size before.
//
//   build/bin/bench_launcher_scale [quick | ENTRIES...]
//   (default 1000 10000 100000 1000000; quick: 1000 10000 100000)

#include "bench/launcher_catalogue.h"
#include "bench/temporary_root.h"
#include "bench/virtual_screen.h"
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
#include <QWidget>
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
#include <stdexcept>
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

// A paint of a list view that shows rows: its first row is laid out where
// the paint begins.
bool ShowsRows(const QListView& view) {
    return view.model()->rowCount() > 0 && view.indexAt(QPoint(1, 1)).isValid();
}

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
    // The window opens on its Help page, the lists filled behind their tabs.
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
        listPaint.Arm([&] { return reset && ShowsRows(*main.doslist); });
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

// The catalogue's names, sorted without regard to case.
QStringList BaselineNames() {
    LineList lines;
    lines.loadFromFile("C:\\WINDOWS\\games.ini");
    QStringList names;
    names.reserve(static_cast<qsizetype>(lines.count() / 4));
    for (std::size_t i = 0; i < lines.count(); i += 4)
        names.append(win::ToQt(lines.at(i)));
    lines.clear();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// The baseline as a program of its own: the list and three buttons that
// insert, rename and remove its first row, shown until it is ended.
constexpr const char* kBaselineTitle = "Baseline";
constexpr int kBaselineButtonsTop = 276;

int ShowBaselineWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringListModel model(BaselineNames());
    QWidget window;
    window.setWindowTitle(kBaselineTitle);
    window.resize(409, 300);
    QListView view(&window);
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.setGeometry(0, 0, 409, 268);
    QPushButton insert("Insert", &window);
    QPushButton rename("Rename", &window);
    QPushButton remove("Remove", &window);
    int left = 0;
    for (QPushButton* button : {&insert, &rename, &remove}) {
        button->setGeometry(left, kBaselineButtonsTop, 80, 20);
        left += 90;
    }
    QObject::connect(&insert, &QPushButton::clicked, [&model] {
        model.insertRows(0, 1);
        model.setData(model.index(0), QStringLiteral("Added Entry"));
    });
    QObject::connect(&rename, &QPushButton::clicked,
                     [&model] { model.setData(model.index(0), QStringLiteral("Edited Entry")); });
    QObject::connect(&remove, &QPushButton::clicked, [&model] { model.removeRows(0, 1); });
    window.show();
    return QApplication::exec();
}

Figures MeasureBaseline() {
    Figures figures;
    const MemoryMark memory;
    const Moment start = Moment::Now();
    const QStringList names = BaselineNames();
    QStringListModel model(names);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(409, 268);
    PaintWatch paint(view.viewport());
    paint.Arm([&view] { return ShowsRows(view); });
    view.show();
    const Moment shown = paint.Wait();
    figures.startWall = shown.wall - start.wall;
    figures.startCpu = shown.cpu - start.cpu;
    Idle();
    memory.Record(figures);

    // The changes are made where the launcher's are, on the rows shown.
    const auto timed = [&](const std::function<void()>& change) {
        paint.Arm([&view] { return ShowsRows(view); });
        const Moment changed = Moment::Now();
        change();
        const double seconds = paint.Wait().wall - changed.wall;
        Idle();
        return seconds;
    };
    view.scrollTo(model.index(model.rowCount() / 2));
    Idle();
    figures.add = timed([&model] {
        const int row = model.rowCount() / 2;
        model.insertRows(row, 1);
        model.setData(model.index(row), QStringLiteral("Added Entry"));
    });
    view.scrollTo(model.index(model.rowCount() / 2));
    Idle();
    figures.edit = timed([&model] {
        model.setData(model.index(model.rowCount() / 2), QStringLiteral("Edited Entry"));
    });
    view.scrollTo(model.index(model.rowCount() / 3));
    Idle();
    figures.remove = timed([&model] { model.removeRows(model.rowCount() / 3, 1); });
    return figures;
}

// A measure that could not be taken; thrown so that the programs started
// and the virtual screen are ended on the way out.
struct MeasureFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs a measure in a child process with its own application.
Figures InChild(Figures (*measure)()) {
    int channel[2];
    if (pipe(channel) != 0)
        throw MeasureFailed("no pipe to a measuring process");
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
    if (!read_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw MeasureFailed("a measuring process failed");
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
    const char* order;
    double fileBytes;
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

void Print(const std::vector<Row>& rows) {
    std::printf("\nIn-process: the window made inside the measuring process, offscreen.\n"
                "%9s %-10s | %-27s | %-27s | %-19s | %-29s | %s\n",
                "entries", "order", "start wall ms (base, x, gr)", "start CPU ms (base, x, gr)",
                "bytes/entry heap/rss", "add/edit/delete ms (base)", "first key ms");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const double n = static_cast<double>(row.entries);
        // Growth from the same order's row of the size before.
        const Row* before = nullptr;
        for (std::size_t j = i; j-- > 0;)
            if (std::string_view(rows[j].order) == row.order) {
                before = &rows[j];
                break;
            }
        const auto growth = [&](double Figures::*field) {
            return before ? row.ours.*field / (before->ours.*field) : 0.0;
        };
        std::printf("%9zu %-10s | %7.1f (%6.1f, %4.2f, %4.1f) | %7.1f (%6.1f, %4.2f, %4.1f) | "
                    "%5.0f/%5.0f (b %3.0f) | %5.1f %5.1f %5.1f (%4.1f %4.1f %4.1f) | %6.2f\n",
                    row.entries, row.order, row.ours.startWall * 1e3, row.base.startWall * 1e3,
                    row.ours.startWall / row.base.startWall, growth(&Figures::startWall),
                    row.ours.startCpu * 1e3, row.base.startCpu * 1e3,
                    row.ours.startCpu / row.base.startCpu, growth(&Figures::startCpu),
                    (row.ours.heap - row.fileBytes) / n, (row.ours.resident - row.fileBytes) / n,
                    (row.base.heap - row.fileBytes) / n, row.ours.add * 1e3, row.ours.edit * 1e3,
                    row.ours.remove * 1e3, row.base.add * 1e3, row.base.edit * 1e3,
                    row.base.remove * 1e3, row.ours.firstKey * 1e3);
    }
    std::printf("\nbytes/entry: beyond the catalogue file's own bytes (b: the baseline's heap).\n"
                "x: ratio to the baseline; gr: growth from the size before.\n"
                "base add/edit/delete: QStringListModel insert/rename/remove to the painted rows.\n"
                "Goals at 1,000,000: add/edit/delete <= 50 ms; start in the launcher's order about "
                "the baseline; in any other order <= 1500 ms and <= 150 bytes/entry.\n");
}

} // namespace

// Measures both sides on the catalogue now in the Windows directory.
Row MeasureBothSides(std::size_t entries, const char* order) {
    const double fileBytes =
        static_cast<double>(std::filesystem::file_size(*win::ToHostPath("C:\\WINDOWS\\games.ini")));
    const int runs = entries >= 1000000 ? 3 : 5;
    std::vector<Figures> ours;
    std::vector<Figures> base;
    for (int run = 0; run < runs; ++run) {
        base.push_back(InChild(MeasureBaseline));
        ours.push_back(InChild(MeasureLauncher));
    }
    std::fprintf(stderr, "%zu entries in %s order measured\n", entries, order);
    return {entries, order, fileBytes, Medians(ours), Medians(base)};
}

// What the whole programs took, in seconds, from their start and from the
// click that ends each change.
struct WholeFigures {
    double start = 0;
    double add = 0;
    double edit = 0;
    double remove = 0;
};

struct WholeRow {
    std::size_t entries;
    const char* order;
    WholeFigures ours;
    WholeFigures base;
};

[[noreturn]] void WholeProgramFailed(const char* step) {
    throw MeasureFailed(std::string("whole program: ") + step + " did not settle on the screen");
}

double Settled(std::optional<double> seconds, const char* step) {
    if (!seconds)
        WholeProgramFailed(step);
    return *seconds;
}

// The launcher as a user drives it: the drop box opened and the DOS tab
// chosen, then Add, Edit and Delete
// through its dialogs, each timed from the click on "Save" or "Yes" to the
// screen showing the rebuilt list. Places are those of the windows' designs.
WholeFigures DriveLauncher(VirtualScreen& screen, const std::string& program) {
    constexpr const char* kMain = "The Tessaline 95";
    constexpr const char* kEditor = "Data Entry";
    VirtualScreen::Program launcher(screen, {program});
    WholeFigures figures;
    figures.start = Settled(launcher.Started(), "the launcher's start");
    // The buttons for the changes are on the drop box, opened from the Help
    // page.
    Settled(launcher.Click(kMain, 234, 236), "Drop Box");
    Settled(launcher.Click(kMain, 40, 12), "the DOS tab");
    const auto editorTyped = [&](const char* step, std::initializer_list<const char*> texts) {
        int top = 34;
        for (const char* text : texts) {
            if (!launcher.TypeAt(kEditor, 180, top, text))
                WholeProgramFailed(step);
            top += 48;
        }
    };
    Settled(launcher.Click(kMain, 172, 410), "Add");
    editorTyped("Add's editor", {"Added Entry", "ADDED", "NONE"});
    figures.add = Settled(launcher.Click(kEditor, 268, 160), "Save after Add");
    Settled(launcher.Click(kMain, 100, 60), "a row");
    Settled(launcher.Click(kMain, 236, 410), "Edit");
    editorTyped("Edit's editor", {" Edited"});
    figures.edit = Settled(launcher.Click(kEditor, 268, 160), "Save after Edit");
    Settled(launcher.Click(kMain, 100, 60), "a row");
    Settled(launcher.Click(kMain, 296, 410), "Delete");
    figures.remove = Settled(launcher.Click("Dialog", 44, 60), "Yes after Delete");
    return figures;
}

WholeFigures DriveBaseline(VirtualScreen& screen, const std::string& program) {
    VirtualScreen::Program baseline(screen, {program, "--baseline-window"});
    WholeFigures figures;
    figures.start = Settled(baseline.Started(), "the baseline's start");
    const int y = kBaselineButtonsTop + 10;
    figures.add = Settled(baseline.Click(kBaselineTitle, 40, y), "Insert");
    figures.edit = Settled(baseline.Click(kBaselineTitle, 130, y), "Rename");
    figures.remove = Settled(baseline.Click(kBaselineTitle, 220, y), "Remove");
    return figures;
}

double MedianOf(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

WholeFigures WholeMedians(const std::vector<WholeFigures>& runs) {
    WholeFigures m;
    for (double WholeFigures::*field :
         {&WholeFigures::start, &WholeFigures::add, &WholeFigures::edit, &WholeFigures::remove}) {
        std::vector<double> values;
        for (const WholeFigures& run : runs)
            values.push_back(run.*field);
        m.*field = MedianOf(values);
    }
    return m;
}

// Both programs started on the screen in turn, on the catalogue now in the
// Windows directory; a failure ends the benchmark.
WholeRow MeasureWholePrograms(VirtualScreen& screen, std::size_t entries, const char* order) {
    const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The launcher's changes are saved only when asked at exit: the
    // catalogue stays as written for every run.
    std::vector<WholeFigures> ours;
    std::vector<WholeFigures> base;
    for (int run = 0; run < 3; ++run) {
        base.push_back(DriveBaseline(screen, (bin / "bench_launcher_scale").string()));
        ours.push_back(DriveLauncher(screen, (bin / "launcher").string()));
    }
    std::fprintf(stderr, "%zu entries in %s order driven as programs\n", entries, order);
    return {entries, order, WholeMedians(ours), WholeMedians(base)};
}

void PrintWhole(const std::vector<WholeRow>& rows) {
    std::printf("\nWhole programs: started as processes on a virtual X screen and driven with the "
                "pointer and keys,\ntimed to the screen they settle on (start: the baseline's "
                "filled list, the launcher's Help page with\nthe lists loaded; changes: the "
                "filled list after the click on Save, Yes or the baseline's button).\n"
                "%9s %-10s | %-20s | %-33s\n",
                "entries", "order", "start ms (base, x)", "add/edit/delete ms (base)");
    for (const WholeRow& row : rows)
        std::printf("%9zu %-10s | %6.0f (%5.0f, %4.2f) | %5.0f %5.0f %5.0f (%4.0f %4.0f %4.0f)\n",
                    row.entries, row.order, row.ours.start * 1e3, row.base.start * 1e3,
                    row.ours.start / row.base.start, row.ours.add * 1e3, row.ours.edit * 1e3,
                    row.ours.remove * 1e3, row.base.add * 1e3, row.base.edit * 1e3,
                    row.base.remove * 1e3);
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--baseline-window")
        return ShowBaselineWindow(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "quick")
            sizes.insert(sizes.end(), {1000, 10000, 100000});
        else
            sizes.push_back(std::stoul(argv[i]));
    if (sizes.empty())
        sizes = {1000, 10000, 100000, 1000000};

    const std::string root = EnterTemporaryRoot();
    if (root.empty())
        return 1;

    // The programs' private runtime folder, for their window service.
    const std::string runtime = root + "/runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    VirtualScreen screen;
    if (!screen.Ready()) {
        std::fprintf(stderr, "no virtual X screen (is Xvfb installed?)\n");
        return 1;
    }

    std::vector<Row> rows;
    std::vector<WholeRow> wholeRows;
    int status = 0;
    try {
        for (const std::size_t entries : sizes) {
            WriteLauncherFiles(entries);
            rows.push_back(MeasureBothSides(entries, "launcher's"));
            wholeRows.push_back(MeasureWholePrograms(screen, entries, "launcher's"));
            // The same entries as a hand-edited or imported file holds them.
            MakeCatalogue(entries).saveToFile("C:\\WINDOWS\\games.ini");
            rows.push_back(MeasureBothSides(entries, "any other"));
            wholeRows.push_back(MeasureWholePrograms(screen, entries, "any other"));
        }
        Print(rows);
        PrintWhole(wholeRows);
    } catch (const MeasureFailed& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return status;
}
