#!/bin/sh
# Prints the suite's file work as ratios against the system's own tools,
# measured side by side in one run: the install run against `cp -r` and
# `sync` (1,000, 10,000 and 100,000 files of 1 KiB, and one 1 GiB file), the
# copy window against the logic alone, the removal walk against `xargs rm`,
# a mis-cased lookup against an exact one. Each line gives both medians, the
# ratio and its bound.
#
#   bench/speed_ratios.sh [SCRATCH-FOLDER] [quick | PART...]
#
# The scratch folder (by default build/bench-scratch) should be on the file
# system to measure; the run needs about 3 GiB there for a few minutes and
# removes everything it made. "quick" leaves out the 100,000-file and the
# 1 GiB runs; naming parts (install, large, removal, lookup) runs only those.
set -eu
cd "$(dirname "$0")/.."
scratch=${1:-build/bench-scratch}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target bench_speed_ratios >/dev/null
mkdir -p "$scratch"
trap 'rm -rf "$scratch/root"' EXIT INT TERM
shift $(($# > 0 ? 1 : 0))
build/bin/bench_speed_ratios "$scratch" "$@"
