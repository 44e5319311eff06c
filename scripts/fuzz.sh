#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time
# (ZEMBRIT_FUZZ_SECONDS, default 60) from its seed corpus in fuzz/corpus/.
# A crash fails the run and leaves the crashing input, in hex, in the log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZEMBRIT_FUZZ_SECONDS:-60}
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for fuzzer in build/fuzz/fuzz/*_fuzzer; do
    name=$(basename "$fuzzer" _fuzzer)
    echo "=== fuzzing ${name} for ${seconds} s ==="
    mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
    if [[ -d fuzz/corpus/$name ]]; then cp -r "fuzz/corpus/$name/." "$work/$name/corpus/"; fi
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" > "$work/$name/log" 2>&1; then
        status=1
        tail -n 60 "$work/$name/log"
        for crash in "$work/$name/artifacts"/*; do
            [[ -f $crash ]] || continue
            echo "--- crashing input $(basename "$crash") (hex) ---"
            od -An -tx1 -v "$crash" | head -n 200
        done
    else
        grep -E "stat::number_of_executed_units|Done" "$work/$name/log" | tail -n 2 || true
    fi
done
exit $status
