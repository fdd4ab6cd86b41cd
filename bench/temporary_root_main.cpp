// The main of the benchmark programs without windows.

#include "bench/temporary_root.h"

int main(int argc, char** argv) {
    return RunBenchmarksInTemporaryRoot(argc, argv);
}
