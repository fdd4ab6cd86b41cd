// The launcher's listing commands as a user starts them, against `cat` of
// the same catalogue, side by side in one run: `launcher --list`,
// `launcher --list --json` and `launcher --export-csv FILE` are real
// processes, each timed from its start to its end, their output going where
// `cat`'s goes (/dev/null for the lists; for the export, a file). Every figure
// is the median of runs that alternate between the two sides. The catalogue
// is measured twice: as the launcher writes it (in its own order) and in
// the order of a hand-edited or imported file.
//
//   build/bin/bench_launcher_listing [ENTRIES...]   (default 1000000)

#include "bench/launcher_catalogue.h"
#include "bench/temporary_root.h"
#include "common/line_list.h"

#include "bench/timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int kRuns = 7;
// The goal for a listing at 1,000,000 entries.
constexpr double kGoalSeconds = 0.5;

// Runs a program to its end with its standard output to a file; the time
// from its start to its end, in seconds. Ends the benchmark when it fails.
double TimedRun(const std::vector<std::string>& command, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.front().c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Comparison {
    const char* what;
    std::vector<std::string> ours;
    std::string oursOutput;
    std::string catOutput;
};

void Measure(std::size_t entries, const char* order, const std::vector<Comparison>& comparisons,
             const std::string& catalogue) {
    for (const Comparison& comparison : comparisons) {
        std::vector<double> ours;
        std::vector<double> cat;
        for (int run = 0; run < kRuns; ++run) {
            cat.push_back(TimedRun({"/bin/cat", catalogue}, comparison.catOutput));
            ours.push_back(TimedRun(comparison.ours, comparison.oursOutput));
        }
        const double oursMedian = Median(ours);
        const double catMedian = Median(cat);
        std::printf("%9zu  %-12s %-26s %8.3f s  cat %6.3f s  %6.1fx%s\n", entries, order,
                    comparison.what, oursMedian, catMedian, oursMedian / catMedian,
                    entries == 1000000 ? (oursMedian <= kGoalSeconds ? "  (goal 0.5 s: met)"
                                                                     : "  (goal 0.5 s: MISSED)")
                                       : "");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    if (sizes.empty())
        sizes.push_back(1000000);
    const std::string root = EnterTemporaryRoot();
    if (root.empty())
        return 1;
    const std::string launcher = (fs::canonical("/proc/self/exe").parent_path() / "launcher");
    const std::string catalogue = root + "/drive_c/WINDOWS/games.ini";
    const std::string csv = root + "/catalogue.csv";
    const std::vector<Comparison> comparisons = {
        {"--list", {launcher, "--list"}, "/dev/null", "/dev/null"},
        {"--list --json", {launcher, "--list", "--json"}, "/dev/null", "/dev/null"},
        // The export's message goes nowhere; cat writes a file as it does.
        {"--export-csv FILE", {launcher, "--export-csv", csv}, "/dev/null", root + "/cat.csv"},
    };
    std::printf("%9s  %-12s %-26s %10s  %10s  %7s\n", "entries", "order", "command", "launcher", "",
                "ratio");
    for (const std::size_t entries : sizes) {
        WriteLauncherFiles(entries);
        Measure(entries, "launcher's", comparisons, catalogue);
        // The same entries as a hand-edited or imported file holds them.
        MakeCatalogue(entries).saveToFile("C:\\WINDOWS\\games.ini");
        Measure(entries, "any other", comparisons, catalogue);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
