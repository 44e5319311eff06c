#!/usr/bin/env bash
# Cross-builds the Windows variant with MinGW-w64: for x86-64 the core, the
# command-line tool, the native Win32 window and the unit tests; for i686
# (32-bit, Windows XP and later) the two programs. Then runs the tests under
# Wine, in a fresh Wine prefix that is removed afterwards, with the window's
# tests on an X display of their own (Xvfb). This machine runs no 32-bit
# code: the i686 programs are checked by their headers and import tables.
set -euo pipefail
cd "$(dirname "$0")/.."
ZEMBRIT_WITH_WINDOWS=1 ./scripts/setup.sh

jobs=$(nproc)
echo "=== mingw-i686 build (programs only) ==="
cmake --preset mingw-i686
cmake --build --preset mingw-i686 -j "$jobs"
echo "=== mingw build ==="
cmake --preset mingw
cmake --build --preset mingw -j "$jobs"

wineserver=/usr/lib/wine/wineserver
if [[ ! -x "$wineserver" ]]; then
    wineserver="$(command -v wineserver)"
fi
ZEMBRIT_WINEPREFIX="$(mktemp -d /tmp/zembrit-wine.XXXXXX)"
export ZEMBRIT_WINEPREFIX
# Wine keeps the server's socket in /tmp/wine-*/server-<device>-<inode of the
# prefix>; it goes together with the prefix.
server_dir="server-$(stat -c %D "$ZEMBRIT_WINEPREFIX")-$(printf %x "$(stat -c %i "$ZEMBRIT_WINEPREFIX")")"
xvfb_pid=""
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    WINEPREFIX="$ZEMBRIT_WINEPREFIX" "$wineserver" -k 2>/dev/null || true
    WINEPREFIX="$ZEMBRIT_WINEPREFIX" "$wineserver" -w 2>/dev/null || true
    rm -rf "$ZEMBRIT_WINEPREFIX"
    for dir in /tmp/wine-*/"$server_dir"; do
        if [[ -d "$dir" ]]; then
            rm -rf "$dir"
            rmdir "$(dirname "$dir")" 2>/dev/null || true
        fi
    done
}
trap cleanup EXIT

# The window's tests show real windows: an X display of their own, up before
# Wine's first process so that Wine takes it, on a free display number.
display=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
    candidate=$((100 + RANDOM % 800))
    [[ -e "/tmp/.X${candidate}-lock" || -e "/tmp/.X11-unix/X${candidate}" ]] && continue
    Xvfb ":${candidate}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -e "/tmp/.X11-unix/X${candidate}" ]] && break
        sleep 0.1
    done
    if [[ -e "/tmp/.X11-unix/X${candidate}" ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        display=":${candidate}"
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[[ -n "$display" ]] || { echo "test-windows.sh: no X display could be started" >&2; exit 1; }
export DISPLAY="$display"
echo "=== X display ${DISPLAY} ==="

# A server that stays up for the whole run, and a prefix that is set up
# before the first test: otherwise Wine's background services may hold
# ctest's output open until a test times out, and each test pays the start.
echo "=== Wine prefix ${ZEMBRIT_WINEPREFIX} ==="
WINEPREFIX="$ZEMBRIT_WINEPREFIX" "$wineserver" -p
./scripts/wine-run.sh wineboot --init </dev/null >/dev/null 2>&1

echo "=== mingw tests (under Wine) ==="
ctest --preset mingw -j "$jobs"
