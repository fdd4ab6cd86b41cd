#!/bin/bash
# Times whole programs as a user starts them, on a virtual screen (Xvfb),
# and prints each figure as the median of paired runs beside its baseline
# measured in the same run:
#   - Program Manager started in a root with a group of 100,000 items, to
#     its painted window (the first drawing that leaves more than one colour
#     in it), with the desktop menu mirror on and off, against a plain
#     icon-mode QListView window over the names in the same folder;
#   - `installer --unattended` of a 2-item product into a root that also
#     holds that group, against the same install into an empty root
#     (Program Manager running in each root, as on a desktop);
#   - `remove --unattended` of 1,000 / 10,000 / 100,000 files against
#     `xargs rm` of the same files, and `installer --unattended` of 1,000
#     files against `cp -r` and `sync`.
# Then it runs build/bin/bench_launcher_scale for the launcher's rows.
#
#   bench/scale.sh [quick] [progman] [install] [files] [launcher]
#
# "quick" takes fewer runs and leaves out the 100,000-file removal; it is
# handed on to bench_launcher_scale. Naming parts runs only those rows:
# progman (the start rows), install (the 2-item install), files (the
# removals and the 1,000-file install), launcher; none named runs all. Everything runs in a temporary folder
# (XDG folders and roots included), removed at the end.
set -eu
cd "$(dirname "$0")/.."
quick=
parts=()
for arg in "$@"; do
    case $arg in
    quick) quick=quick ;;
    progman | install | files | launcher) parts+=("$arg") ;;
    *) echo "usage: bench/scale.sh [quick] [progman] [install] [files] [launcher]" >&2; exit 2 ;;
    esac
done
((${#parts[@]})) || parts=(progman install files launcher)
wanted() { [[ " ${parts[*]} " == *" $1 "* ]]; }
runs=5
[[ $quick == quick ]] && runs=3
items=100000

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target progman installer remove bench_first_paint bench_list_view_window \
    bench_make_group bench_launcher_scale >/dev/null
bin=$PWD/build/bin

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-scale-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A display of its own: Xvfb names the free display number it took.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 number <"$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
export XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Each root has a desktop of its own, so that one root's menu files do not
# weigh on another's figures.
in_root() { # root, command...
    local root=$1
    shift
    VANTOREL_ROOT=$root XDG_DATA_HOME=$root.data XDG_CONFIG_HOME=$root.config "$@"
}

median() { sort -n | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# The milliseconds a command takes, its output thrown away; a failure ends the script.
ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>"$work/last-error" || { echo "failed: $*" >&2; cat "$work/last-error" >&2; exit 1; }
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN {printf "%.1f\n", ns / 1e6}'
}
row() { # what, ours (ms), baseline (ms), goal (ratio)
    awk -v what="$1" -v a="$2" -v b="$3" -v goal="$4" 'BEGIN {
        r = a / b; printf "%-66s %9.1f ms %9.1f ms %6.2fx  (goal <= %sx) %s\n", what, a, b, r, goal,
            goal == "-" ? "" : (r <= goal ? "met" : "NOT MET") }'
}
printf '%-66s %12s %12s %7s\n' "What" "Ours" "Baseline" "Ratio"

make_root() { # folder, items of the big group (0: none), mirror setting
    mkdir -p "$1"
    [[ $3 == off ]] && echo off >"$1/desktop_menu"
    if (($2 > 0)); then
        in_root "$1" "$bin/bench_make_group" "$2"
    else
        in_root "$1" "$bin/bench_make_group" 0
        rm -rf "$1/drive_c/WINDOWS/Start Menu/Programs/Big"
    fi
}
big_folder() { echo "$1/drive_c/WINDOWS/Start Menu/Programs/Big"; }

# Program Manager's start, against the plain list over the same names.
start_row() { # what, root, goal
    local ours=() base=()
    in_root "$2" "$bin/bench_first_paint" "Program Manager" "$bin/progman" >/dev/null # warm
    for ((i = 0; i < runs; i++)); do
        ours+=("$(in_root "$2" "$bin/bench_first_paint" "Program Manager" "$bin/progman")")
        base+=("$("$bin/bench_first_paint" Baseline "$bin/bench_list_view_window" "$(big_folder "$2")")")
    done
    row "$1" "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${base[@]}" | median)" "$3"
}
if wanted progman || wanted install; then make_root "$work/big" $items on; fi
if wanted progman; then
    make_root "$work/big-off" $items off
    start_row "Program Manager, group of $items items, start to painted window" "$work/big" 1.5
    start_row "  the same with the desktop menu mirror off (for reference)" "$work/big-off" -
fi

# A 2-item product installed and removed again in each root, Program
# Manager running there; only the install is timed.
product() { # folder, files
    mkdir -p "$1"
    { printf '\\Bench\r\nBench\r\nBench\r\nf0000000.dat\r\nbench\r\n:install\r\n'
      for ((f = 0; f < $2; f++)); do printf 'f%07d.dat\r\n' "$f"; done; } >"$1/setup.ini"
    head -c 1024 /dev/zero >"$1/f0000000.dat"
    for ((f = 1; f < $2; f++)); do cp "$1/f0000000.dat" "$(printf '%s/f%07d.dat' "$1" "$f")"; done
}
make_root "$work/empty" 0 on
for root in "$work/big" "$work/empty"; do
    [[ -d $root ]] || continue
    in_root "$root" "$bin/progman" >/dev/null 2>&1 &
    pids+=($!)
done
sleep 3
install_in() { in_root "$1" "$bin/installer" --unattended --source "$2" --dest 'C:\product'; }
remove_in() { in_root "$1" "$bin/remove" --unattended --folder 'C:\product'; }
if wanted install; then
    product "$work/product2" 2
    ours=() base=()
    for ((i = 0; i <= runs; i++)); do
        a=$(ms install_in "$work/big" "$work/product2"); ms remove_in "$work/big" >/dev/null
        b=$(ms install_in "$work/empty" "$work/product2"); ms remove_in "$work/empty" >/dev/null
        ((i > 0)) && ours+=("$a") && base+=("$b") # the first pair warms up
    done
    row "installer --unattended, 2 items, root with a $items-item group vs empty root" \
        "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${base[@]}" | median)" 1.2
fi

# Removal and install of many files against the system's tools, in the
# empty root.
c=$work/empty/drive_c
counts=(1000 10000 100000)
[[ $quick == quick ]] && counts=(1000 10000)
wanted files || counts=()
for count in "${counts[@]}"; do
    product "$work/product$count" "$count"
    ours=() base=()
    for ((i = 0; i < runs; i++)); do
        ms install_in "$work/empty" "$work/product$count" >/dev/null
        sync
        ours+=("$(ms remove_in "$work/empty")")
        cp -r "$work/product$count" "$c/copy"
        (cd "$c/copy" && ls >"$work/list")
        sync
        base+=("$(ms sh -c "cd '$c/copy' && xargs rm <'$work/list'")")
        rm -rf "$c/copy"
    done
    row "remove --unattended, $count files, vs xargs rm" \
        "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${base[@]}" | median)" 1.1
    if ((count == 1000)); then
        ours=() base=()
        for ((i = 0; i < runs; i++)); do
            sync
            ours+=("$(ms bash -c "$(declare -f in_root); in_root '$work/empty' '$bin/installer' --unattended --source '$work/product$count' --dest 'C:\\product' && sync")")
            ms remove_in "$work/empty" >/dev/null
            sync
            base+=("$(ms sh -c "cp -r '$work/product$count' '$c/copy' && sync")")
            rm -rf "$c/copy"
        done
        row "installer --unattended, 1000 files, vs cp -r + sync" \
            "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${base[@]}" | median)" 1.3
    fi
    rm -rf "$work/product$count"
done

if wanted launcher; then
    echo
    "$bin/bench_launcher_scale" ${quick:+"$quick"}
fi
