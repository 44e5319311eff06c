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

# The bridge tests drive the comm API on a COM port whose far end is a
# bridge on a pty, a program of the native build: the board's firmware under
# its simulator (zembrit-bridge-sim) where simavr and avr-gcc are installed,
# else the tests' stand-in board.
echo "=== native bridge on a pty ==="
cmake --preset default >/dev/null
cmake --build --preset default --target zembrit-test-bridge-peer -j "$jobs"
peer=(build/default/tests/zembrit-test-bridge-peer)
if cmake --build --preset default --target zembrit-bridge-sim zembrit-bridge-firmware -j "$jobs" \
        >/dev/null 2>&1 && [[ -x build/default/tests/bridge/zembrit-bridge-sim &&
                              -f build/default/firmware/zembrit-bridge.elf ]]; then
    peer=(build/default/tests/bridge/zembrit-bridge-sim --firmware
          build/default/firmware/zembrit-bridge.elf)
fi
echo "=== the bridge: ${peer[*]} ==="

# The window's tests show real windows: a prefix and an X display of their own.
bridge_pids=()
cleanup_extra() {
    for pid in "${bridge_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
source scripts/wine-session.sh zembrit-wine
echo "=== X display ${DISPLAY} ==="

# A server that stays up for the whole run, and a prefix that is set up
# before the first test: otherwise Wine's background services may hold
# ctest's output open until a test times out, and each test pays the start.
echo "=== Wine prefix ${ZEMBRIT_WINEPREFIX} ==="
WINEPREFIX="$ZEMBRIT_WINEPREFIX" "$wineserver" -p
./scripts/wine-run.sh wineboot --init </dev/null >/dev/null 2>&1

# One bridge for the tool's tests (COM5), one for the window's
# (COM6), each on its own pty, linked in the prefix once Wine has set it up.
start_bridge() { # COM name in the prefix, variable that names it to the tests
    # Its standard input: a fifo this script holds open until it ends.
    local out="$ZEMBRIT_WINEPREFIX/bridge-$1.out" fifo="$ZEMBRIT_WINEPREFIX/bridge-$1.in"
    mkfifo "$fifo"
    "${peer[@]}" >"$out" <"$fifo" &
    bridge_pids+=($!)
    exec {holder}>"$fifo"
    for _ in $(seq 100); do
        [[ -s "$out" ]] && break
        sleep 0.05
    done
    local pty
    pty="$(sed -n 's/^pty //p' "$out" | head -n 1)"
    if [[ -z "$pty" ]]; then
        echo "test-windows.sh: the bridge gave no pty" >&2
        exit 1
    fi
    ln -s "$pty" "$ZEMBRIT_WINEPREFIX/dosdevices/$1"
    export "$2=${1^^}"
    echo "=== bridge on $pty as ${1^^} ==="
}
start_bridge com5 ZEMBRIT_TEST_BRIDGE_COM
start_bridge com6 ZEMBRIT_TEST_BRIDGE_WINDOW_COM

echo "=== mingw tests (under Wine) ==="
ctest --preset mingw -j "$jobs"
