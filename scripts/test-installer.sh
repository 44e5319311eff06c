#!/usr/bin/env bash
# Tests an x86-64 Windows installer of Zembrit under Wine, in a fresh Wine
# prefix removed afterwards, on an X display of its own (Xvfb):
# - a silent install (/S) into the default folder, C:\Program Files\Zembrit;
# - every staged file installed unchanged, the Uninstall.exe, the Start-menu
#   shortcuts, and the Add/Remove Programs entry in the 64-bit registry view
#   (and none in the 32-bit one);
# - the installed zembrit-cli.exe reads the emulated unit, the installed
#   zembrit.exe opens its window on it and ends with 0 when it is closed;
# - a silent uninstall removes what was installed and no file the user added
#   (a guide of the user's own in docs\ stays, with its folders); once that
#   file is gone, no folder, shortcut or registry key is left behind.
# Any failure ends the script with status 1 and says what was wrong.
#
#   scripts/test-installer.sh INSTALLER STAGE VERSION EXPECTED_READ
#
# STAGE is the folder the installer was built from, VERSION the version it
# must register, EXPECTED_READ what `zembrit-cli --port emulated read 0 16`
# prints.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# != 4)); then
    echo "usage: scripts/test-installer.sh INSTALLER STAGE VERSION EXPECTED_READ" >&2
    exit 2
fi
installer="$(realpath "$1")"
stage="$(realpath "$2")"
version="$3"
expected_read="$4"

fail() {
    echo "test-installer.sh: $(basename "$installer"): $*" >&2
    exit 1
}

window_pid=""
cleanup_extra() {
    if [[ -n "$window_pid" ]]; then
        kill "$window_pid" 2>/dev/null || true
    fi
}
source scripts/wine-session.sh zembrit-setup-wine

wine() {
    ./scripts/wine-run.sh "$@" </dev/null
}
# Waits until every process of the prefix has ended (an uninstaller run
# from its folder starts a copy of itself and returns at once).
wait_for_wine() {
    WINEPREFIX="$ZEMBRIT_WINEPREFIX" timeout 120 "$wineserver" -w ||
        fail "Wine's processes did not end within 120 s ($1)"
}

echo "=== Wine prefix ${ZEMBRIT_WINEPREFIX}, display ${DISPLAY} ==="
wine wineboot --init >/dev/null 2>&1 || fail "wineboot could not set up the prefix"

drive_c="$ZEMBRIT_WINEPREFIX/drive_c"
install_dir="$drive_c/Program Files/Zembrit"
install_dir_windows='C:\Program Files\Zembrit'
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zembrit"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zembrit'
uninstall_key_32='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Zembrit'

echo "=== install: $(basename "$installer") /S ==="
status=0
wine "$installer" /S || status=$?
((status == 0)) || fail "the silent install ended with status ${status}"
wait_for_wine "after the install"

# Every staged file, byte for byte, and the uninstaller.
[[ -d "$install_dir" ]] || fail "no folder ${install_dir_windows}"
while IFS= read -r -d '' file; do
    relative="${file#"$stage"/}"
    [[ -f "$install_dir/$relative" ]] || fail "${relative} is not installed"
    cmp -s "$file" "$install_dir/$relative" || fail "${relative} differs from the staged file"
done < <(find "$stage" -type f -print0)
[[ -f "$install_dir/Uninstall.exe" ]] || fail "no Uninstall.exe in ${install_dir_windows}"
echo "installed: $(cd "$install_dir" && find . -type f | sort | tr '\n' ' ')"

# The Start-menu shortcuts, each leading to its program.
for shortcut in "Zembrit.lnk:zembrit.exe" "Zembrit on Windows (guide).lnk:notepad.exe" \
    "Uninstall Zembrit.lnk:Uninstall.exe"; do
    name="${shortcut%%:*}"
    target="${shortcut#*:}"
    [[ -f "$start_menu/$name" ]] || fail "no Start-menu shortcut Zembrit\\${name}"
    grep -aqi "$target" "$start_menu/$name" || fail "the shortcut ${name} does not lead to ${target}"
done
# A shortcut's arguments are kept in UTF-16.
strings -el "$start_menu/Zembrit on Windows (guide).lnk" | grep -q 'docs\\windows\.md' ||
    fail "the guide's shortcut does not open docs\\windows.md"
[[ -f "$install_dir/docs/windows.md" ]] || fail "the guide the Start menu opens, docs\\windows.md, is not installed"
# 64-bit Windows: the window reaches the port through InpOut.
strings -el "$start_menu/Zembrit.lnk" | grep -qx -- '--port inpout' ||
    fail "the shortcut Zembrit.lnk does not start the window with --port inpout"

# The Add/Remove Programs entry, in the 64-bit view only.
registry="$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')" ||
    fail "no registry key ${uninstall_key}"
echo "$registry"
value() {
    sed -n "s/^ *$1 \{1,\}REG_SZ \{1,\}//p" <<<"$registry"
}
check_value() {
    [[ "$(value "$1")" == "$2" ]] || fail "the registry value $1 is '$(value "$1")', not '$2'"
}
check_value Publisher Zembrit
check_value DisplayVersion "$version"
check_value InstallLocation "$install_dir_windows"
check_value UninstallString "\"${install_dir_windows}\\Uninstall.exe\""
[[ "$(value DisplayName)" == Zembrit* ]] || fail "the registry value DisplayName is '$(value DisplayName)'"
if wine reg query "$uninstall_key_32" >/dev/null 2>&1; then
    fail "the uninstall entry is in the 32-bit registry view (${uninstall_key_32})"
fi

echo "=== ${install_dir_windows}\\zembrit-cli.exe --port emulated read 0 16 ==="
output="$(wine "${install_dir_windows}\\zembrit-cli.exe" --port emulated read 0 16 | tr -d '\r')" ||
    fail "the installed zembrit-cli.exe failed"
echo "$output"
[[ "$output" == "$expected_read" ]] || fail "unexpected output from the installed zembrit-cli.exe"

echo "=== ${install_dir_windows}\\zembrit.exe --port emulated ==="
wine "${install_dir_windows}\\zembrit.exe" --port emulated >/dev/null 2>&1 &
window_pid=$!
# The window's caption ("Win Zembrit", then the port); Wine's windows are X
# windows with that title.
timeout 60 xdotool search --sync --onlyvisible --name '^Win Zembrit' >/dev/null ||
    fail "the installed zembrit.exe showed no window within 60 s"
# taskkill without /f asks the window to close (WM_CLOSE), as its close box does.
wine taskkill /im zembrit.exe >/dev/null 2>&1 || fail "taskkill could not ask zembrit.exe to close"
for _ in $(seq 600); do
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$window_pid" 2>/dev/null && fail "the installed zembrit.exe did not end within 60 s of being asked to close"
status=0
wait "$window_pid" || status=$?
window_pid=""
((status == 0)) || fail "the installed zembrit.exe ended with status ${status} when its window was closed"
echo "the window opened and closed (status 0)"
wait_for_wine "after the window"

# A file of the user's own among the guides, of the kind the installer puts
# there: the uninstall must leave it.
users_guide="docs/my-notes.md"
printf 'notes of my own\r\n' >"$install_dir/$users_guide"

echo "=== uninstall: Uninstall.exe /S ==="
status=0
wine "${install_dir_windows}\\Uninstall.exe" /S || status=$?
((status == 0)) || fail "the silent uninstall ended with status ${status}"
wait_for_wine "after the uninstall"
[[ -f "$install_dir/$users_guide" ]] || fail "the uninstall removed ${users_guide}, a file the user added"
[[ "$(cat "$install_dir/$users_guide")" == $'notes of my own\r' ]] ||
    fail "the uninstall changed ${users_guide}, a file the user added"
left="$(cd "$install_dir" && find . -type f | sort | tr '\n' ' ')"
[[ "$left" == "./${users_guide} " ]] || fail "the uninstall left files it installed: ${left}"
rm "$install_dir/$users_guide"
rmdir "$install_dir/docs" "$install_dir"
if [[ -e "$install_dir" ]]; then
    fail "the uninstall left ${install_dir_windows}: $(cd "$install_dir" && find . | tr '\n' ' ')"
fi
[[ ! -e "$start_menu" ]] || fail "the uninstall left the Start-menu folder Zembrit"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstall left the registry key ${uninstall_key}"
fi
echo "test-installer.sh: $(basename "$installer") installs, runs and uninstalls cleanly"
