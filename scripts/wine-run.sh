#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it:
# - its own prefix (ZEMBRIT_WINEPREFIX, set fresh by scripts/test-windows.sh;
#   otherwise one per user under /tmp), never the user's ~/.wine;
# - no Wine debug output;
# - no crash debugger: with winedbg, a crashing process that ever started a
#   thread exits with 0, and a crash would count as a pass.
# The exit code of the program comes through (a crash keeps its low byte).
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
exec "$wine" "$@"
