#!/usr/bin/env bash
# Starts the installer on the bundled sample media.
set -euo pipefail
cd "$(dirname "$0")"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the installer needs a desktop." >&2
    exit 1
fi
scripts/setup.sh
cd build/media
exec ../bin/installer
