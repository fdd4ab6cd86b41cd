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
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja
fi
cmake --build build --parallel "$(nproc)"
