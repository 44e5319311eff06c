#!/usr/bin/env bash
# Cross-builds the Windows variant (core, command-line tool, unit tests) with
# MinGW-w64 and runs the tests under Wine, in a fresh Wine prefix that is
# removed afterwards. The window is not part of this build: Debian has no Qt
# for Windows (see README, "Windows").
set -euo pipefail
cd "$(dirname "$0")/.."
ZEMBRIT_WITH_WINDOWS=1 ./scripts/setup.sh

jobs=$(nproc)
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
cleanup() {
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

# A server that stays up for the whole run, and a prefix that is set up
# before the first test: otherwise Wine's background services may hold
# ctest's output open until a test times out, and each test pays the start.
echo "=== Wine prefix ${ZEMBRIT_WINEPREFIX} ==="
WINEPREFIX="$ZEMBRIT_WINEPREFIX" "$wineserver" -p
./scripts/wine-run.sh wineboot --init </dev/null >/dev/null 2>&1

echo "=== mingw tests (under Wine) ==="
ctest --preset mingw -j "$jobs"
