#!/usr/bin/env bash
# Builds the program and runs it:
#   run.sh              the window on the emulated remote unit
#   run.sh cli ARGS...  the command-line tool with ARGS
#   run.sh ARGS...      the window with ARGS (e.g. --port direct --base 0x3bc)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target zembrit zembrit-cli
if (($# == 0)); then
    exec ./build/default/ui/zembrit --port emulated
fi
if [[ "$1" == cli ]]; then
    shift
    exec ./build/default/cli/zembrit-cli "$@"
fi
exec ./build/default/ui/zembrit "$@"
