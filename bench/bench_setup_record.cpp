// Recorded setup against a plain one, measured side by side in one run: a
// host program that writes 10,000 files of 1 KiB started as an entry's Setup
// and waited for, with and without the record (the snapshots before and
// after, the copies of the files a setup changes in place, the comparison
// and the record written); and the snapshot of drives that hold 100,000
// unrelated files. Medians of alternating runs, printed with their bounds.
//
//   build/bin/bench_setup_record

#include "bench/temporary_root.h"
#include "launcher/logic/drive_snapshot.h"
#include "launcher/logic/program_start.h"
#include "launcher/logic/recorded_setup.h"
#include "launcher/logic/setup_run_wait.h"

#include "bench/timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

void PrintRatio(const char* what, double ours, double theirs, double bound) {
    const double ratio = ours / theirs;
    std::printf("%-58s %10.4f s %10.4f s %7.2f  <= %.1f  %s\n", what, ours, theirs, ratio, bound,
                ratio <= bound ? "ok" : "OVER");
}

void PrintTime(const char* what, double seconds, double bound) {
    std::printf("%-58s %10.4f s %12s %7s  <= %.1f s  %s\n", what, seconds, "", "", bound,
                seconds <= bound ? "ok" : "OVER");
}

constexpr const char* kSetup = "C:\\DISK\\write_files 10000";

// The setup started and waited for as the recording waits, without it.
void PlainSetup() {
    const auto start = SetupStartOf(kSetup);
    BecomeSubreaper();
    win::PROCESS_INFORMATION started;
    if (!win::CreateProcessA(nullptr, start->commandLine, nullptr, nullptr, false,
                             start->creationFlags, nullptr, start->directory, start->startup,
                             started))
        std::exit(1);
    win::CloseHandle(started.hThread);
    win::CloseHandle(started.hProcess);
    WaitForSetupTree(static_cast<pid_t>(started.dwProcessId));
}

void RecordedSetupRun() {
    if (!RunRecordedSetup("Bench", kSetup).record)
        std::exit(1);
}

} // namespace

int main() {
    const std::string root = EnterTemporaryRoot();
    if (root.empty())
        return 1;
    const fs::path c = win::RootDirectory() / "drive_c";
    fs::create_directories(c / "DISK");
    fs::copy_file(fs::read_symlink("/proc/self/exe").parent_path() / "bench_write_files",
                  c / "DISK/write_files");
    std::printf("%-58s %12s %12s %7s  %s\n", "measure", "ours", "baseline", "ratio", "bound");

    // The files a setup commonly changes are there, as on a used drive.
    for (const char* file : {"AUTOEXEC.BAT", "CONFIG.SYS", "WINDOWS/WIN.INI", "WINDOWS/SYSTEM.INI"})
        std::ofstream(c / file) << "[settings]\r\n";
    const auto clean = [&] {
        std::error_code ignored;
        fs::remove_all(c / "DISK/OUT", ignored);
        fs::remove(win::RootDirectory() / "setups", ignored);
    };
    std::vector<double> plain;
    std::vector<double> recorded;
    for (int run = 0; run < 9; ++run) {
        clean();
        plain.push_back(SecondsOf(PlainSetup));
        clean();
        recorded.push_back(SecondsOf(RecordedSetupRun));
    }
    PrintRatio("setup writing 10000 files, recorded vs not", Median(recorded), Median(plain), 1.2);
    clean();

    for (int folder = 0; folder < 100; ++folder) {
        const fs::path path = c / "BIG" / ("DIR" + std::to_string(folder));
        fs::create_directories(path);
        for (int file = 0; file < 1000; ++file)
            std::ofstream(path / ("F" + std::to_string(file) + ".DAT")) << 'x';
    }
    std::vector<double> snapshots;
    for (int run = 0; run < 5; ++run)
        snapshots.push_back(SecondsOf([] { TakeSnapshot(); }));
    PrintTime("snapshot of drives holding 100000 unrelated files", Median(snapshots), 1.0);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
