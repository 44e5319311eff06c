# A Wine session of its own for a script, sourced by it (bash):
#   source scripts/wine-session.sh PREFIX_NAME
# - ZEMBRIT_WINEPREFIX: a fresh Wine prefix under /tmp (exported), removed at
#   the end together with the server's socket folder;
# - DISPLAY: an X display of its own (Xvfb), up before Wine's first process
#   so that Wine takes it, on a free display number;
# - `wineserver`: the path of Wine's server.
# The caller's `cleanup_extra` function, if it defines one, runs first at
# exit (e.g. to end a program the script started).

wineserver=/usr/lib/wine/wineserver
if [[ ! -x "$wineserver" ]]; then
    wineserver="$(command -v wineserver)"
fi
ZEMBRIT_WINEPREFIX="$(mktemp -d "/tmp/${1:-zembrit-wine}.XXXXXX")"
export ZEMBRIT_WINEPREFIX
# Wine keeps the server's socket in /tmp/wine-*/server-<device>-<inode of the
# prefix>; it goes together with the prefix.
wine_server_dir="server-$(stat -c %D "$ZEMBRIT_WINEPREFIX")-$(printf %x "$(stat -c %i "$ZEMBRIT_WINEPREFIX")")"
xvfb_pid=""
wine_session_end() {
    if declare -F cleanup_extra >/dev/null; then
        cleanup_extra || true
    fi
    WINEPREFIX="$ZEMBRIT_WINEPREFIX" "$wineserver" -k 2>/dev/null || true
    WINEPREFIX="$ZEMBRIT_WINEPREFIX" "$wineserver" -w 2>/dev/null || true
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$ZEMBRIT_WINEPREFIX"
    for dir in /tmp/wine-*/"$wine_server_dir"; do
        if [[ -d "$dir" ]]; then
            rm -rf "$dir"
            rmdir "$(dirname "$dir")" 2>/dev/null || true
        fi
    done
}
trap wine_session_end EXIT

DISPLAY=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
    candidate=$((100 + RANDOM % 800))
    [[ -e "/tmp/.X${candidate}-lock" || -e "/tmp/.X11-unix/X${candidate}" ]] && continue
    Xvfb ":${candidate}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -e "/tmp/.X11-unix/X${candidate}" ]] && break
        sleep 0.1
    done
    if [[ -e "/tmp/.X11-unix/X${candidate}" ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        DISPLAY=":${candidate}"
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
if [[ -z "$DISPLAY" ]]; then
    echo "$(basename "$0"): no X display could be started" >&2
    exit 1
fi
export DISPLAY
