/*
 * Runs the benchmarks in a fresh temporary directory, named in VANTOREL_ROOT before the platform
 * is first asked for its root, and removes it afterwards.
 */
#include "bench/temporary_root.h"

#include "platform/drives.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

int RunBenchmarksInTemporaryRoot(int argc, char** argv) {
    std::string root = (fs::temp_directory_path() / "vantorel-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in root.
    if (!mkdtemp(root.data()))
        return 1;
    setenv("VANTOREL_ROOT", root.c_str(), 1);
    win::RootDirectory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
