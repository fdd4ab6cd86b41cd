#pragma once
// Runs the benchmarks of a program in a stand-in root of their own, made in a
// temporary directory and removed at the end.

int RunBenchmarksInTemporaryRoot(int argc, char** argv);
