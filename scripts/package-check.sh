#!/usr/bin/env bash
# Builds the Debian package and checks it with Debian's own tools: lintian
# (no errors or warnings, no hardening or unneeded-section notes),
# desktop-file-validate, appstreamcli, the manual pages' sections, its
# contents against packaging/contents.txt; then installs it for real, checks
# that the desktop gives our setup scripts, and only those, to the installer,
# that each desktop entry's window has the class the entry names, runs its
# commands (an unattended install and removal of the sample media
# into a temporary root, without a display), purges it and checks that none
# of its files is left.
# It installs and purges the package `vantorel` on this machine: run it as
# root or with sudo, on a machine where that is wanted (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh lintian desktop-file-utils appstream xvfb x11-utils
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"

# The package's own build: hardened as Debian builds its packages, and only
# what the package holds (test.sh builds and runs the tests).
compiler_cache=()
command -v ccache >/dev/null && compiler_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-package -G Ninja -DVANTOREL_HARDENING=ON \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${compiler_cache[@]}" >/dev/null
cmake --build build-package --parallel "$(nproc)" --target package_contents
rm -f build-package/vantorel_*.deb
(cd build-package && cpack -G DEB >/dev/null)
debs=(build-package/vantorel_*.deb)
deb=${debs[0]}
echo "== $deb"

echo "== lintian"
report=$(lintian --fail-on error,warning --display-info --info "$deb") || {
    echo "$report"
    exit 1
}
echo "$report"
# Notes that say the programs were built or stripped otherwise than Debian's.
if grep -E "hardening-|binary-has-unneeded-section" <<<"$report"; then
    echo "the programs lack Debian's hardening or stripping"
    exit 1
fi

echo "== desktop entries and metainfo"
desktop-file-validate packaging/*.desktop
appstreamcli validate --no-net build-package/package/*.metainfo.xml

echo "== manual pages"
scripts/check-man-pages.sh build-package/package

echo "== contents"
# Path and link target of every entry, without owners, sizes and dates.
dpkg-deb --contents "$deb" | sed -E 's/^([^ ]+ +){5}//' | diff -u packaging/contents.txt -

echo "== install"
if dpkg-query -W -f='${Status}' vantorel 2>/dev/null | grep -q "install ok installed"; then
    $sudo apt-get purge -y -qq vantorel >/dev/null
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null
files=$(mktemp)
root=$(mktemp -d)
trap 'rm -rf "$files" "$root"' EXIT
dpkg -L vantorel >"$files"

vantorel-installer --version

echo "== file type of setup.ini"
# Our script is ours and opens the installer; another installer's setup.ini
# is plain text, which the installer does not claim, and so is a text of
# another name that merely starts with a backslash, as our scripts do.
home=$(mktemp -d)
trap 'rm -rf "$files" "$root" "$home"' EXIT
mkdir "$home/foreign"
printf '[Setup]\r\nTitle=Another installer\r\n' >"$home/foreign/setup.ini"
printf '\\section{Notes}\nNothing to install here.\n' >"$home/foreign/NOTES"
file_type() {
    XDG_DATA_HOME="$home" XDG_CONFIG_HOME="$home" gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
opener() { XDG_DATA_HOME="$home" XDG_CONFIG_HOME="$home" gio mime "$1" | sed -n '1s/.*: //p'; }
for script in /usr/share/vantorel/media/*/setup.ini; do
    [[ $(file_type "$script") == application/x-vantorel-setup ]]
done
[[ $(opener application/x-vantorel-setup) == vantorel-installer.desktop ]]
foreign=$(file_type "$home/foreign/setup.ini")
echo "another installer's setup.ini: $foreign"
[[ $foreign != application/x-vantorel-setup && $(opener "$foreign") != vantorel-* ]]
notes=$(file_type "$home/foreign/NOTES")
echo "notes that start with a backslash: $notes"
[[ $notes != application/x-vantorel-setup && $(opener "$notes") != vantorel-* ]]
echo "== window classes"
# Docks group a window with the desktop entry whose StartupWMClass is the
# window's class: each entry's program is started on a virtual display of
# its own, in a root of its own, and the class of its first window is
# compared with the entry's.
first_window_class() {
    (cd /usr/share/vantorel/media/sample &&
        VANTOREL_ROOT="$home/classes" XDG_DATA_HOME="$home" XDG_CONFIG_HOME="$home" \
            xvfb-run -a bash -c '
                "$@" >/dev/null 2>&1 &
                program=$!
                for _ in $(seq 100); do
                    for window in $(xwininfo -root -children | awk "/^ +0x/ { print \$1 }"); do
                        class=$(xprop -id "$window" WM_CLASS 2>/dev/null |
                            sed -n "s/^WM_CLASS(STRING) = \".*\", \"\(.*\)\"$/\1/p")
                        if [[ -n $class ]]; then
                            echo "$class"
                            kill "$program"
                            exit 0
                        fi
                    done
                    sleep 0.1
                done
                kill "$program"' bash "$@")
}
for entry in /usr/share/applications/vantorel-*.desktop; do
    wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [[ -n $wanted ]] || continue
    read -ra command < <(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[fFuU]//')
    class=$(first_window_class "${command[@]}")
    echo "$(basename "$entry"): ${command[*]} opens a window of class ${class:-(none)}"
    [[ $class == "$wanted" ]]
done

# As a new user would, without a display.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VANTOREL_ROOT="$root" "$@"; }
run vantorel-installer --unattended --source /usr/share/vantorel/media/sample --log "$root/log"
installed="$root/drive_c/program files/Vantorel Sample"
cmp "$installed/sample.exe" /usr/lib/vantorel/sample_product
grep -c "^Copied " "$root/log"
if vantorel-launcher --help | grep -q -- "--list"; then
    run vantorel-launcher --list
fi
run vantorel-remove --unattended --folder "$installed"
[[ ! -e "$installed" ]]

echo "== purge"
$sudo apt-get purge -y -qq vantorel >/dev/null
left=0
while IFS= read -r path; do
    # Folders the package shares with others stay; its own must go.
    if [[ -d "$path" && ! -L "$path" && "$path" != */vantorel* ]]; then
        continue
    fi
    if [[ -e "$path" || -L "$path" ]]; then
        echo "left behind: $path"
        left=1
    fi
done <"$files"
((left == 0))
echo "package-check: all checks passed"
