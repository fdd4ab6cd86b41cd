#pragma once
// Runs the benchmarks of a program in a stand-in root of their own, made in a
// temporary directory and removed at the end, with the desktop's menu folders
// (XDG_DATA_HOME, XDG_CONFIG_HOME) inside it, so that no benchmark touches the
// user's real menu. Header-only, so that a benchmark program needs nothing
// but the platform and the benchmark library.

#include "platform/drives.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Makes the root and points the stand-in and the menu folders at it; empty
// when it could not be made.
inline std::string EnterTemporaryRoot() {
    std::string root = (std::filesystem::temp_directory_path() / "vantorel-bench-XXXXXX").string();
    if (!mkdtemp(root.data()))
        return {};
    setenv("VANTOREL_ROOT", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/xdg-data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/xdg-config").c_str(), 1);
    win::RootDirectory();
    return root;
}

// display: where the results are shown; the library's console report when null.
inline int RunBenchmarksInTemporaryRoot(int argc, char** argv,
                                        benchmark::BenchmarkReporter* display = nullptr) {
    const std::string root = EnterTemporaryRoot();
    if (root.empty())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(display);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
