#!/usr/bin/env bash
# Starts the installer on The Tessaline 95 media: the launcher's own
# installation media, assembled by the build into build/media/tessaline.
set -euo pipefail
cd "$(dirname "$0")"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the installer needs a desktop." >&2
    exit 1
fi
scripts/setup.sh
cd build/media/tessaline
exec ../../bin/installer
