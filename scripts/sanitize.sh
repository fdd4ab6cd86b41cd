#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs every test there. The programs that tests start
# (progman, command and the suite's programs) come from the same build, so
# they are checked too. Memory reports are written to files, so that one from
# any process fails the run even when the test that caused it passed; an
# undefined-behaviour report ends the process that made it (on its stderr).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-sanitize
if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DVANTOREL_SANITIZE=ON
fi
cmake --build "$build" --parallel "$(nproc)"

reports=$PWD/$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

status=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@" || status=$?

shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]})); then
    echo "Sanitizer reports:" >&2
    for report in "${found[@]}"; do
        echo "==== $report" >&2
        cat "$report" >&2
    done
    status=1
fi
exit "$status"
