#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each one for a
# bounded time from its seeds in fuzz/corpus/<target>/: FUZZ_SECONDS each,
# 20 by default. What a run finds beyond the seeds goes to a temporary
# folder, never into the seeds. A crash, a leak, a sanitizer report or an
# input that takes longer than FUZZ_TIMEOUT seconds (25) fails the run; the
# input is kept as build-fuzz/findings/<target>-crash-* (or leak-, timeout-)
# and the target's report is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh clang

seconds=${FUZZ_SECONDS:-20}
timeout=${FUZZ_TIMEOUT:-25}
build=build-fuzz
if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DVANTOREL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$build" --target fuzzers --parallel "$(nproc)"

findings=$PWD/$build/findings
rm -rf "$findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for source in fuzz/*_fuzz.cpp; do
    target=$(basename "$source" _fuzz.cpp)
    # Absolute: the targets that touch files change their working folder.
    seeds=$PWD/fuzz/corpus/$target
    if [[ ! -d $seeds ]]; then
        echo "$target: no seeds in $seeds" >&2
        status=1
        continue
    fi
    mkdir -p "$work/$target"
    echo "Fuzzing $target for ${seconds}s"
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout="$timeout" \
        -rss_limit_mb=2048 -artifact_prefix="$findings/$target-" -print_final_stats=1 \
        "$work/$target" "$seeds" >"$work/$target.log" 2>&1; then
        echo "==== $target failed:" >&2
        tail -n 60 "$work/$target.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
    fi
done
exit "$status"
