#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/*.png) by walking a new
# user's road with the real programs on a virtual screen (Xvfb) in a fresh
# temporary root: the installer on The Tessaline 95 media, Install and Done,
# Program Manager with the new group, the launcher started from its item with
# a few entries, and its help. Rerun it after a change to any of them.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD

scripts/setup.sh xvfb xdotool imagemagick

export VANTOREL_ROOT
VANTOREL_ROOT=$(mktemp -d /tmp/vantorel-screens-XXXXXX)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
export DISPLAY=$display
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$VANTOREL_ROOT"
}
trap cleanup EXIT
sleep 1

# The window whose caption is exactly this, once it shows.
window() { xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Clicks a point of a window's client area (no window manager: no frame).
click() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; sleep 0.5; }
shot() { sleep 0.7; import -window "$1" "$here/docs/screenshots/$2.png"; echo "docs/screenshots/$2.png"; }

# The installer on the launcher's media.
(cd build/media/tessaline && exec ../../bin/installer) &
pids+=($!)
installer=$(window "The Vantorel Installer V1.00")
shot "$installer" installer
click "$installer" 285 340 # Install
copy=$(window "Installing")
xdotool search --sync --onlyvisible --name "^Program Manager\$" >/dev/null
sleep 1
click "$copy" 373 36 # Done

progman=$(window "Program Manager")
xdotool windowmove "$progman" 0 0
shot "$progman" progman

# A few entries in the catalogue, as a user would have added them.
windows_dir=$VANTOREL_ROOT/drive_c/WINDOWS
printf '%s\r\n' "Chess Master" 'C:\GAMES\CHESS\CHESS.EXE' 'C:\GAMES\CHESS\SETUP.EXE' " " \
    "Commander Keen" 'C:\GAMES\KEEN\KEEN.EXE' NONE " " \
    "Paint+" 'C:\WINDOWS\PBRUSH.EXE' NONE " " \
    "Solitaire+" 'C:\WINDOWS\SOL.EXE' NONE " " \
    "Star Pilot" 'C:\GAMES\PILOT\PILOT.EXE' 'C:\GAMES\PILOT\INSTALL.EXE' " " \
    >"$windows_dir/games.ini"

# The launcher's item, the first icon of its group window: a double click.
xdotool mousemove --window "$progman" 46 62 click --repeat 2 --delay 80 1
launcher=$(window "The Tessaline 95")
xdotool windowmove "$launcher" 760 0
sleep 1

# Help from the Help page, then the drop box and a search.
click "$launcher" 56 236 # Help
help=$(window "The Tessaline 95 Help")
xdotool windowmove "$help" 0 340
shot "$help" help
click "$launcher" 232 236 # Drop Box
sleep 1
# The drop box puts the focus into the search box: type the first letters.
xdotool type --delay 150 "Co"
sleep 0.5
shot "$launcher" launcher
