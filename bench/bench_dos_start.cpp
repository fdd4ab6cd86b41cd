// Starting a DOS program: from CreateProcessA on HELLO.COM to the file it
// writes appearing, against DOSBox alone started straight on the host doing
// the same (its start-up and one file written by its shell). Medians of
// several starts; DOSBox runs headless.

#include "platform/drives.h"
#include "platform/processes.h"
#include "platform/runners.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program. Handing it to posix_spawn passes on the SDL
// settings that Prepare makes.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Repetitions per benchmark; with one iteration each, the median is taken over seven single
// starts.
constexpr int kStarts = 7;

// Tests only that the name exists, not that its contents are complete. A file left from an earlier
// start would end the wait at once, so callers remove it first. The 1 ms poll bounds how finely a
// start is timed.
void WaitFor(const fs::path& file) {
    while (!fs::exists(file))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Until the process has gone, so that one start does not overlap the next.
void WaitUntilGone(pid_t pid) {
    // The /proc entry of an exited child stays until it is reaped, so exit alone does not end this
    // loop.
    while (fs::exists("/proc/" + std::to_string(pid)))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// On false the benchmark is already marked as skipped, and the caller must return before its
// timing loop.
bool Prepare(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path hello = fs::path(VANTOREL_HELLO_DIR) / "HELLO.COM";
    if (!fs::exists(hello) || !win::FindRunner(win::kDosRunner)) {
        state.SkipWithError("DOSBox or HELLO.COM is missing");
        return false;
    }
    const fs::path folder = win::RootDirectory() / "drive_c/GAMES/HELLO";
    fs::create_directories(folder);
    // Each repetition calls Prepare again; without overwriting, copy_file would throw on the copy
    // already there.
    fs::copy_file(hello, folder / "HELLO.COM", fs::copy_options::overwrite_existing);
    return true;
}

void BM_DosProgramStart(benchmark::State& state) {
    if (!Prepare(state))
        return;
    const fs::path written = win::RootDirectory() / "drive_c/GAMES/HELLO/HELLO.TXT";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(written);
        state.ResumeTiming();
        win::STARTUPINFOA startup;
        win::PROCESS_INFORMATION info;
        if (!win::CreateProcessA(nullptr, R"(C:\GAMES\HELLO\HELLO.COM)", nullptr, nullptr, false,
                                 win::CREATE_SEPARATE_WOW_VDM, nullptr, R"(C:\GAMES\HELLO)",
                                 startup, info)) {
            state.SkipWithError("the start failed");
            return;
        }
        WaitFor(written);
        // The clock stops once the file is seen, so the program's shutdown is not counted. It must
        // run again before the next pass, which pauses it itself.
        state.PauseTiming();
        WaitUntilGone(static_cast<pid_t>(info.dwProcessId));
        win::CloseHandle(info.hThread);
        win::CloseHandle(info.hProcess);
        state.ResumeTiming();
    }
}

void BM_DosBoxAlone(benchmark::State& state) {
    if (!Prepare(state))
        return;
    const fs::path folder = win::RootDirectory() / "drive_c/GAMES/HELLO";
    const fs::path written = folder / "MARK.TXT";
    // Prepare has found the runner, so the result holds a value. These strings must outlive argv,
    // which only points into them.
    const std::string engine = win::FindRunner(win::kDosRunner)->string();
    const std::string settings = (win::RootDirectory() / "dosbox/dosbox.conf").string();
    // The HELLO folder itself becomes drive C, so C:\MARK.TXT in the guest is MARK.TXT in that
    // folder on the host.
    const std::string mount = "mount C \"" + folder.string() + "\"";
    const char* argv[] = {engine.c_str(),
                          "-conf",
                          settings.c_str(),
                          "-c",
                          mount.c_str(),
                          "-c",
                          "echo hello > C:\\MARK.TXT",
                          "-c",
                          "exit",
                          nullptr};
    // Its chatter goes where a started program's goes.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(written);
        state.ResumeTiming();
        pid_t pid = 0;
        if (::posix_spawn(&pid, engine.c_str(), &quiet, nullptr, const_cast<char**>(argv),
                          environ) != 0) {
            state.SkipWithError("DOSBox did not start");
            return;
        }
        WaitFor(written);
        // Waits for the exit and reaps the child, keeping starts from overlapping.
        state.PauseTiming();
        ::waitpid(pid, nullptr, 0);
        state.ResumeTiming();
    }
    posix_spawn_file_actions_destroy(&quiet);
}

// Real time is used because the work happens in another process while this one mostly sleeps, so
// its own CPU time would say little.
BENCHMARK(BM_DosProgramStart)
    ->Iterations(1)
    ->Repetitions(kStarts)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DosBoxAlone)
    ->Iterations(1)
    ->Repetitions(kStarts)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
