#!/usr/bin/env bash
# Builds the program and runs the command-line tool: with no arguments a read
# of 64 bytes from the emulated remote unit, else the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
if (($#)); then
    exec ./build/default/cli/zembrit-cli "$@"
fi
exec ./build/default/cli/zembrit-cli --port emulated read 0 64
