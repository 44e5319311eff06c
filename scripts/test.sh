#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzers for
# a bounded time, the Windows build under Wine, and the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
for preset in default asan; do
    echo "=== ${preset} build ==="
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "=== fuzzing ==="
./scripts/fuzz.sh

echo "=== Windows build under Wine ==="
./scripts/test-windows.sh

echo "=== Debian package ==="
./scripts/package.sh
