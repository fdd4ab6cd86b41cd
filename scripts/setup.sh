#!/usr/bin/env bash
# Set-up shared by run.sh and test.sh: installs the Debian packages that are
# missing (refreshing the package lists only then), configures and builds
# everything into build/. Further packages that a caller needs may be named
# as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build qt6-base-dev libgtest-dev libgmock-dev
          libbenchmark-dev liblnk-utils fonts-dejavu-core fonts-liberation
          dosbox nasm desktop-file-utils python3-xdg libglib2.0-bin strace help2man "$@")
# Wine starts the Windows programs; the graphics and sound stacks it
# recommends are not needed for that.
lean_packages=(wine)

not_installed() {
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            echo "$package"
    done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_lean < <(not_installed "${lean_packages[@]}")
if ((${#missing[@]} + ${#missing_lean[@]})); then
    echo "Installing: ${missing[*]} ${missing_lean[*]}"
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    if ((${#missing[@]})); then
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
    if ((${#missing_lean[@]})); then
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            "${missing_lean[@]}"
    fi
fi

if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja
fi
cmake --build build --parallel "$(nproc)"
