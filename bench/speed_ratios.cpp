// The suite's file work against the system's own tools, measured side by
// side in one run and printed as ratios: the install run against `cp` and
// `sync`, the copy window against the logic alone, the removal walk against
// `xargs rm`, and a mis-cased name against an exact one. Every figure is the
// median of runs that alternate between the two sides. It works in a scratch
// folder (the first argument), on the file system under test, and removes
// what it made.
//
// Run through bench/speed_ratios.sh.

#include "installer/logic/install_run.h"
#include "installer/logic/install_view.h"
#include "installer/windows/copyfiles.h"
#include "installer/windows/main_window.h"
#include "platform/drives.h"
#include "remove/logic/uninstall.h"
#include "tests/install_run/recording_server.h"

#include "bench/timing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The single quotes keep the shell from splitting the path at spaces or expanding a dollar sign;
// the path itself must hold no single quote.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// std::system returns zero only when the whole command succeeded. Anything else ends the program,
// so a failed cp or rm is never timed as a fast one.
void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// Times of the two sides of one comparison, run alternately; prepare runs
// untimed before every run of either side.
struct SideBySide {
    double ours;
    double theirs;
};

// Both sides run once in each round, so a slow change in the machine's load falls on both alike.
// prepare stays outside SecondsOf and counts in neither time; with 5 runs it is called ten times.
SideBySide Alternate(int runs, const std::function<void()>& prepare,
                     const std::function<void()>& ours, const std::function<void()>& theirs) {
    std::vector<double> oursTimes;
    std::vector<double> theirTimes;
    for (int run = 0; run < runs; ++run) {
        prepare();
        theirTimes.push_back(SecondsOf(theirs));
        prepare();
        oursTimes.push_back(SecondsOf(ours));
    }
    // The fields are filled by position: ours comes first here, although theirs is timed first.
    return {Median(oursTimes), Median(theirTimes)};
}

// With a bound of 1.3, 0.24 s against 0.20 s gives 1.20 and "ok", while 0.30 s gives 1.50 and
// "OVER". The verdict is only printed; the exit status does not change with it.
void PrintRatio(const std::string& what, SideBySide times, double bound) {
    const double ratio = times.ours / times.theirs;
    std::printf("%-58s %10.4f s %10.4f s %7.2f  <= %.1f  %s\n", what.c_str(), times.ours,
                times.theirs, ratio, bound, ratio <= bound ? "ok" : "OVER");
    // Into a pipe or a file stdout is buffered in blocks, so without the flush a row would appear
    // long after its comparison ended.
    std::fflush(stdout);
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The number is padded to seven digits, so 12 gives "f0000012.dat" and names have equal length up
// to 9999999. MisCasedLookup relies on the lower-case letters in them.
std::string FileName(std::size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%07zu.dat", i);
    return name;
}

// A view that shows nothing: the install run's logic alone.
class NoView : public InstallView {
  public:
    void SetStatus(const std::string&) override {}
    void SetProgress(int) override {}
    void RepaintNow() override {}
    void SetDoneVisible(bool) override {}
    void SetGroupFields(const ProgramGroupFields&) override {}
    // Goes to stderr, which keeps the table on stdout whole, and returns at once, so no run waits
    // for an answer.
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "install message: %s\n", text.c_str());
    }
};

// The stand-in root in the scratch folder; drive C is its drive_c.
class Bench {
  public:
    // A root left by a run that ended early is cleared first. VANTOREL_ROOT is set, replacing any
    // value from the caller, before win::RootDirectory() is called.
    explicit Bench(const fs::path& scratch) : root_(scratch / "root") {
        fs::remove_all(root_);
        fs::create_directories(root_);
        setenv("VANTOREL_ROOT", root_.c_str(), 1);
        win::RootDirectory();
    }
    ~Bench() { fs::remove_all(root_); }

    fs::path c() const { return root_ / "drive_c"; }

    // A source folder C:\<name> of count files of size bytes.
    void MakeSource(const std::string& name, std::size_t count, std::size_t size) const {
        fs::create_directories(c() / name);
        const std::string bytes(size, 'x');
        for (std::size_t i = 0; i < count; ++i)
            WriteFile(c() / name / FileName(i), bytes);
    }

    // The script that installs every file of the source into C:\dest.
    static LineList Script(std::size_t count) {
        // The fixed lines already name FileName(0), so a source must hold a file of that name;
        // LargeFileAgainstCopy names its single file so for this reason.
        LineList script(std::vector<std::string>{"\\Bench", "Bench", "Bench", FileName(0), "bench",
                                                 ":install"});
        for (std::size_t i = 0; i < count; ++i)
            script.add(FileName(i));
        return script;
    }

    void InstallLogic(const LineList& script, const std::string& source) const {
        NoView view;
        LineList un;
        RunInstall(script, source, "C:\\dest", un, view);
    }

    void InstallInWindow(const LineList& script, const std::string& source) const {
        Tmain main;
        main.ini = script;
        main.s->setText(QString::fromStdString(source));
        main.d->setText("C:\\dest");
        Tcopyfiles copyfiles(main);
        copyfiles.show();
        // The end of the copying is known only by this text. It must match the window's wording
        // exactly, or the loop never ends. Each pass handles events for about 10 ms at most before
        // the label is read again.
        while (copyfiles.Label1->text() != "Click DONE to exit.")
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Clears what either side leaves: dest from an install, copied from cp. A folder that is not
    // there is no error.
    void RemoveDestinations() const {
        fs::remove_all(c() / "dest");
        fs::remove_all(c() / "copied");
        // Writes out the deletions before the clock starts; otherwise the sync inside the next
        // timed copy would pay for them.
        Shell("sync");
    }

  private:
    fs::path root_;
};

void InstallAgainstCopy(const Bench& bench, std::size_t count, int runs,
                        std::vector<double>& installTimes) {
    const std::string name = "src" + std::to_string(count);
    bench.MakeSource(name, count, 1024);
    const LineList script = Bench::Script(count);
    // copied must not exist when this runs, or cp -r would put the source folder inside it instead
    // of copying to that name. The sync belongs to the timed command, so the baseline includes
    // getting the data to disk.
    const std::string copy =
        "cp -r " + Quoted(bench.c() / name) + " " + Quoted(bench.c() / "copied") + " && sync";
    const auto times = Alternate(
        runs, [&] { bench.RemoveDestinations(); },
        [&] { bench.InstallLogic(script, "C:\\" + name); }, [&] { Shell(copy); });
    // main reads these by position for its growth row, so each call adds exactly one time.
    installTimes.push_back(times.ours);
    PrintRatio("install " + std::to_string(count) + " files of 1 KiB vs cp -r + sync", times, 1.3);
    if (count == 10000) {
        // Here the logic alone takes the baseline's place. Both sides write to C:\dest, so it has
        // to be emptied between them.
        const auto window = Alternate(
            runs, [&] { bench.RemoveDestinations(); },
            [&] { bench.InstallInWindow(script, "C:\\" + name); },
            [&] { bench.InstallLogic(script, "C:\\" + name); });
        PrintRatio("install 10000 files in the copy window vs logic alone", window, 1.2);
    }
    bench.RemoveDestinations();
    fs::remove_all(bench.c() / name);
}

void LargeFileAgainstCopy(const Bench& bench) {
    fs::create_directories(bench.c() / "large");
    // Random bytes leave a file system nothing to gain by compressing them. The file is made once
    // and read by every run of both sides.
    Shell("head -c 1G /dev/urandom > " + Quoted(bench.c() / "large" / FileName(0)));
    const LineList script = Bench::Script(1);
    // A plain mkdir fails if the folder is still there, and Shell would then end the program;
    // prepare removes it before each run.
    const std::string copy = "mkdir " + Quoted(bench.c() / "copied") + " && cp " +
                             Quoted(bench.c() / "large" / FileName(0)) + " " +
                             Quoted(bench.c() / "copied") + " && sync";
    const auto times = Alternate(
        3, [&] { bench.RemoveDestinations(); }, [&] { bench.InstallLogic(script, "C:\\large"); },
        [&] { Shell(copy); });
    PrintRatio("install one 1 GiB file vs cp + sync", times, 1.1);
    bench.RemoveDestinations();
    fs::remove_all(bench.c() / "large");
}

void RemovalAgainstRm(const Bench& bench, bool executable) {
    constexpr std::size_t kCount = 10000;
    const fs::path folder = bench.c() / "installed";
    LineList un(std::vector<std::string>{"Bench"});
    std::string hostList;
    // Both lists name the same files, one by drive path and one by host path. xargs splits at
    // blanks and treats quotes and backslashes specially, so the scratch path must hold none of
    // these.
    for (std::size_t i = 0; i < kCount; ++i) {
        un.add("C:\\installed\\" + FileName(i));
        hostList += (folder / FileName(i)).string() + '\n';
    }
    WriteFile(bench.c() / "list", hostList);
    // Each side deletes all the files, so they are written anew before every run.
    const auto prepare = [&] {
        fs::create_directories(folder);
        const std::string bytes(1024, 'x');
        for (std::size_t i = 0; i < kCount; ++i) {
            WriteFile(folder / FileName(i), bytes);
            if (executable)
                chmod((folder / FileName(i)).c_str(), 0755);
        }
    };
    // xargs passes many names to each rm, so the baseline does not start one process per file.
    const auto times = Alternate(
        5, prepare, [&] { uninstall::DeleteLoggedEntries(un); },
        [&] { Shell("xargs rm < " + Quoted(bench.c() / "list")); });
    PrintRatio(std::string("removal walk of 10000 log lines") +
                   (executable ? ", every file executable," : "") + " vs xargs rm",
               times, executable ? 1.3 : 1.2);
    fs::remove_all(folder);
    fs::remove(bench.c() / "list");
}

void MisCasedLookup(const Bench& bench) {
    constexpr std::size_t kCount = 100000;
    bench.MakeSource("big", kCount, 0);
    std::vector<std::string> exact;
    std::vector<std::string> misCased;
    // Every 97th file gives 1,031 names spread over the whole folder; 20 rounds make 20,620
    // lookups in each timed run.
    for (std::size_t i = 0; i < kCount; i += 97) {
        exact.push_back("C:\\big\\" + FileName(i));
        std::string other = FileName(i);
        // Turns "f0000097.dat" into "F0000097.DAT". The folder's own name keeps its case, so only
        // the last part of the path differs from the exact one.
        std::ranges::transform(other, other.begin(), [](char c) {
            return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        });
        misCased.push_back("C:\\big\\" + other);
    }
    const auto lookUp = [](const std::vector<std::string>& paths) {
        for (int round = 0; round < 20; ++round)
            for (const std::string& path : paths)
                if (!win::ToHostPath(path))
                    std::exit(1);
    };
    lookUp(misCased); // the folder's first use
    const auto times = Alternate(
        5, [] {}, [&] { lookUp(misCased); }, [&] { lookUp(exact); });
    PrintRatio("mis-cased lookup in a folder of 100000 vs exact", times, 3.0);
    fs::remove_all(bench.c() / "big");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s SCRATCH-FOLDER [quick | PART...]\n"
                     "PART: install, large, removal, lookup\n",
                     argv[0]);
        return 2;
    }
    // No parts named: all of them. "quick" leaves out the 100,000-file and
    // 1 GiB runs.
    std::vector<std::string> named(argv + 2, argv + argc);
    // Erasing the word leaves only part names: "quick" alone still selects every part, while
    // "quick lookup" runs just the lookup.
    const bool quick = std::erase(named, "quick") > 0;
    const auto wanted = [&](const std::string& part) {
        return named.empty() || std::ranges::find(named, part) != named.end();
    };
    // Must be set before QApplication is constructed, which picks its platform then; offscreen
    // lets the copy window run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The path goes into the environment and into shell commands, so it is made absolute first.
    const Bench bench(fs::absolute(argv[1]));
    // Program Manager's part: a stand-in that records, for the whole run.
    RecordingServer progman;
    std::printf("%-58s %12s %12s %7s  %s\n", "measure", "ours", "baseline", "ratio", "bound");

    if (wanted("install")) {
        std::vector<double> installTimes;
        InstallAgainstCopy(bench, 1000, 7, installTimes);
        InstallAgainstCopy(bench, 10000, 5, installTimes);
        if (!quick) {
            InstallAgainstCopy(bench, 100000, 3, installTimes);
            // Positions 1 and 2 hold the 10,000 and 100,000 file times because the calls above run
            // in that order. Ten times the files may take up to twelve times as long: 0.5 s allows
            // 6 s.
            PrintRatio("growth: install of 100000 files vs of 10000",
                       {installTimes[2], installTimes[1]}, 12.0);
        }
    }
    if (wanted("large") && !quick)
        LargeFileAgainstCopy(bench);
    if (wanted("removal")) {
        RemovalAgainstRm(bench, false);
        RemovalAgainstRm(bench, true);
    }
    if (wanted("lookup"))
        MisCasedLookup(bench);
    progman.Finish();
    return 0;
}
