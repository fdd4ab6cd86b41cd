// Unpacking a CD image into the read-only copy that Windows programs and the
// suite's own programs see, against xorriso extracting the same image side
// by side: images of 65 MB and 650 MB (a full CD) of 64 KB files, made once
// with xorriso in the benchmark's root.

#include "platform/disc_copies.h"
#include "platform/drives.h"
#include "temporary_root.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Times two ways of getting the files out of one ISO image: win::DiscCopyFolder called in this
// process, and an xorriso child process followed by a sync. Both benchmarks take their image from
// Image, which builds it through Run and remembers its path, so whichever first asks for a size
// pays for it, outside the timed loop. Each iteration deletes the previous output while the clock
// is paused. An empty path from Image makes a benchmark skip itself.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileBytes = 64 * 1024;

// Finds the program through PATH and waits for it to end, its output and errors discarded. The
// arguments come by value because argv needs writable strings that outlive the spawn.
bool Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waits only if a child was started; one ended by a signal counts as failed, as does a nonzero
    // exit code.
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The image of `megabytes` MB, made on first use: folders of 100 files.
fs::path Image(std::size_t megabytes) {
    // Only successful builds are stored, so a size that failed is tried again on the next call.
    static std::map<std::size_t, fs::path> made;
    if (const auto found = made.find(megabytes); found != made.end())
        return found->second;
    const fs::path root = win::RootDirectory() / "bench-images";
    const fs::path files = root / ("files-" + std::to_string(megabytes));
    const std::string content(kFileBytes, 'd');
    // 65 MB gives 65 * 16 = 1040 files, in FOLDER0 to FOLDER10, the last holding 40.
    const std::size_t count = megabytes * 1024 * 1024 / kFileBytes;
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path folder = files / ("FOLDER" + std::to_string(i / 100));
        fs::create_directories(folder);
        std::ofstream(folder / ("File number " + std::to_string(i) + ".dat"), std::ios::binary)
            << content;
    }
    const fs::path image = root / ("disc-" + std::to_string(megabytes) + ".iso");
    if (!Run({"xorriso", "-as", "mkisofs", "-quiet", "-J", "-V", "BENCH", "-o", image.string(),
              files.string()}))
        return {};
    // The image now holds the content, so the source tree need not take up disk space during the
    // measurements.
    fs::remove_all(files);
    return made[megabytes] = image;
}

void BM_UnpackedCopy(benchmark::State& state) {
    const fs::path image = Image(static_cast<std::size_t>(state.range(0)));
    if (image.empty()) {
        state.SkipWithError("xorriso is missing");
        return;
    }
    const fs::path copies = win::RootDirectory() / "discs";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(copies);
        state.ResumeTiming();
        std::string failure;
        if (!win::DiscCopyFolder(win::RootDirectory(), image, failure))
            state.SkipWithError(failure.c_str());
    }
    // Counts the files' content only, not the image's own structures.
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}

void BM_XorrisoExtract(benchmark::State& state) {
    const fs::path image = Image(static_cast<std::size_t>(state.range(0)));
    if (image.empty()) {
        state.SkipWithError("xorriso is missing");
        return;
    }
    const fs::path target = win::RootDirectory() / "extracted";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
        // Synced as the copy is, so both put the same on disk.
        if (!Run({"xorriso", "-osirrox", "on", "-indev", image.string(), "-extract", "/",
                  target.string()}) ||
            !Run({"sync", "-f", target.string()}))
            state.SkipWithError("xorriso failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}

// The fixed count keeps the untimed deletions, which the library does not count, from multiplying.
BENCHMARK(BM_UnpackedCopy)->Arg(65)->Arg(650)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XorrisoExtract)->Arg(65)->Arg(650)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
