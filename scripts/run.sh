#!/usr/bin/env bash
# Builds the program and runs it against the emulated remote unit.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
exec ./build/default/emulator/zembrit-emulated-read "$@"
