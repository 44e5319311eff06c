#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzers for
# a bounded time, the Windows build under Wine, and the Debian package.
#
#   ./scripts/test.sh           the complete run (what CI calls)
#   ./scripts/test.sh --quick   only the default preset: build and its tests
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "${1-}" in
    "") ;;
    --quick) quick=1 ;;
    -h | --help)
        sed -n '2,7s/^# \{0,1\}//p' "$0"
        exit 0
        ;;
    *)
        echo "test.sh: unknown argument '$1' (use --quick, or nothing for the complete run)" >&2
        exit 2
        ;;
esac
if (($# > 1)); then
    echo "test.sh: one argument at most" >&2
    exit 2
fi

./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
presets=(default asan)
if ((quick)); then
    presets=(default)
fi
for preset in "${presets[@]}"; do
    echo "=== ${preset} build ==="
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
if ((quick)); then
    echo "test.sh --quick: the default preset's tests pass (the complete run: ./scripts/test.sh)"
    exit 0
fi

echo "=== fuzzing ==="
./scripts/fuzz.sh

echo "=== Windows build under Wine ==="
./scripts/test-windows.sh

echo "=== Debian package ==="
./scripts/package.sh
