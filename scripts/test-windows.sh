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

# The window's tests show real windows: a prefix and an X display of their own.
source scripts/wine-session.sh zembrit-wine
echo "=== X display ${DISPLAY} ==="

# A server that stays up for the whole run, and a prefix that is set up
# before the first test: otherwise Wine's background services may hold
# ctest's output open until a test times out, and each test pays the start.
echo "=== Wine prefix ${ZEMBRIT_WINEPREFIX} ==="
WINEPREFIX="$ZEMBRIT_WINEPREFIX" "$wineserver" -p
./scripts/wine-run.sh wineboot --init </dev/null >/dev/null 2>&1

echo "=== mingw tests (under Wine) ==="
ctest --preset mingw -j "$jobs"
