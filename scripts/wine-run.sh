#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it:
# - its own prefix (ZEMBRIT_WINEPREFIX, set fresh by scripts/test-windows.sh;
#   otherwise one per user under /tmp), never the user's ~/.wine;
# - no Wine debug output;
# - no crash debugger: with winedbg, a crashing process that ever started a
#   thread exits with 0, and a crash would count as a pass.
# The exit code of the program comes through (a crash keeps its low byte).
# Its output comes out whole when it ends, unless it goes to a terminal.
set -euo pipefail

export WINEPREFIX="${ZEMBRIT_WINEPREFIX:-/tmp/zembrit-wine-$(id -u)}"
export WINEDEBUG=-all
# Mono and Gecko are not needed and would be offered for installation.
# winemenubuilder would copy every Start-menu shortcut a program makes (an
# installer's) into the user's own desktop menus.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d;winemenubuilder.exe=d"

wine="${ZEMBRIT_WINE:-/usr/lib/wine/wine64}"
if [[ ! -x "$wine" ]]; then
    wine="$(command -v wine64 || command -v wine)" || {
        echo "wine-run.sh: no wine64 found (install wine64, or set ZEMBRIT_WINE)" >&2
        exit 127
    }
fi
# On a terminal the program writes straight to it.
if [[ -t 1 ]]; then
    exec "$wine" "$@"
fi

# Otherwise its output goes through files, copied out when it ends: Wine's
# desktop process (explorer.exe), which the first program of a session starts,
# inherits that program's standard output and error and outlives it, so a
# reader that waits for the end of the output, as ctest does, would wait for
# the desktop to close too, and every program would then start a desktop of
# its own (about 20 s a program instead of 2).
output="$(mktemp -d "${TMPDIR:-/tmp}/zembrit-wine-run.XXXXXX")"
"$wine" "$@" <&0 >"$output/out" 2>"$output/err" &
program=$!
trap 'kill -TERM "$program" 2>/dev/null || true' TERM INT HUP
status=0
while true; do
    wait "$program" && status=0 || status=$?
    # A signal to this script ends the wait early; the program's own end ends
    # it for good.
    kill -0 "$program" 2>/dev/null || break
done
trap - TERM INT HUP
cat "$output/out"
cat "$output/err" >&2
rm -rf "$output"
exit "$status"
