#!/usr/bin/env bash
# Set-up shared by run.sh and test.sh: installs the Debian packages that are
# missing (refreshing the package lists only then), configures and builds
# everything into build/. Further packages that a caller needs may be named
# as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build qt6-base-dev libgtest-dev libgmock-dev
          libbenchmark-dev liblnk-utils fonts-dejavu-core fonts-liberation
          dosbox nasm nsis desktop-file-utils python3-xdg libglib2.0-bin strace help2man procps
          xvfb libx11-dev libxtst-dev libxdamage-dev xorriso mtools zlib1g-dev "$@")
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

# 32-bit and 16-bit Windows programs need Wine's 32-bit half, wine32 from
# Debian's i386 architecture, and a kernel that runs 32-bit programs: some are
# built or booted without that. There wine32 is never installed: it would make
# the `wine` command prefer its 32-bit loader, which then fails for 64-bit
# programs too. The kernel is asked by running a tiny 32-bit program.
runs_32bit_programs() {
    local probe
    probe=$(mktemp)
    nasm -f bin -o "$probe" platform/i386_probe/i386_probe.asm && chmod +x "$probe" &&
        "$probe" 2>/dev/null
    local status=$?
    rm -f "$probe"
    return $status
}
if [[ $(dpkg --print-architecture) == amd64 ]]; then
    if runs_32bit_programs; then
        if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
            echo "Installing wine32 (32-bit and 16-bit Windows programs)"
            sudo=""
            [[ $(id -u) -ne 0 ]] && sudo="sudo"
            $sudo dpkg --add-architecture i386
            $sudo apt-get update -qq
            DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
                wine32:i386
        fi
    else
        echo "Note: this machine cannot run 32-bit programs (its kernel refuses them), so" \
            "32-bit and 16-bit Windows programs cannot run here; wine32 is not installed." \
            "64-bit Windows programs and DOS programs run as usual."
    fi
fi

if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja
fi
cmake --build build --parallel "$(nproc)"
