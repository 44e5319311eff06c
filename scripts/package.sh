#!/usr/bin/env bash
# Builds the Debian package from a release build (with Debian's hardening
# flags), checks what it holds, runs lintian on it (any error or warning
# fails), checks the hardening of the programs, and runs the command-line
# tool from the package's files, unpacked into a scratch root, against the
# emulated remote unit.
set -euo pipefail
cd "$(dirname "$0")/.."
ZEMBRIT_WITH_PACKAGE=1 ./scripts/setup.sh

jobs=$(nproc)
echo "=== release build ==="
cmake --preset release
cmake --build --preset release -j "$jobs"
rm -rf build/release/packages
cpack --preset release

shopt -s nullglob
debs=(build/release/packages/*.deb)
if ((${#debs[@]} != 1)); then
    echo "package.sh: expected one .deb in build/release/packages, found ${#debs[@]}" >&2
    exit 1
fi
deb="${debs[0]}"
echo "=== ${deb} ==="
dpkg-deb --info "$deb"
contents="$(dpkg-deb --contents "$deb")"
echo "$contents"

fail() {
    echo "package.sh: $*" >&2
    exit 1
}
holds() {
    grep -qE "[[:space:]]\./usr/$1\$" <<<"$contents" || fail "the package holds no /usr/$1"
}
holds bin/zembrit-cli
holds share/man/man1/zembrit-cli.1.gz
holds share/doc/zembrit/copyright
holds share/doc/zembrit/changelog.gz
depends="$(dpkg-deb --field "$deb" Depends)"
grep -q 'libstdc++6' <<<"$depends" || fail "no libstdc++6 among the dependencies: $depends"
# The window comes with its desktop entry, its icon, Qt and the fonts.
if grep -qE '[[:space:]]\./usr/bin/zembrit$' <<<"$contents"; then
    holds share/applications/zembrit.desktop
    holds share/icons/hicolor/scalable/apps/zembrit.svg
    holds share/man/man1/zembrit.1.gz
    for dependency in libqt6widgets6 fonts-liberation2; do
        grep -q "$dependency" <<<"$depends" || fail "no $dependency among the dependencies: $depends"
    done
else
    echo "(no window in this build: only zembrit-cli is packaged)"
fi

# Lintian: informational (I:) and pedantic (P:) tags are shown; any error or
# warning fails the check (lintian's status is then non-zero, as it is when
# lintian itself cannot run).
echo "=== lintian ${deb} ==="
lintian --fail-on error,warning --display-info --pedantic "$deb" ||
    fail "lintian reports errors or warnings on ${deb} (lintian --info explains each tag)"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# The programs may be given CAP_SYS_RAWIO: each must be built hardened
# (position independent, stack protector, fortified functions, read-only
# relocations, immediate binding). hardening-check fails on any "no".
# Control-flow integrity is not asked for: it needs the IBT/SHSTK mark, which
# the linker sets only when every object carries it, and Debian 12's C
# start-up files do not (no program of Debian 12 has it, /usr/bin/ls included).
for program in zembrit-cli zembrit; do
    [[ -e "$root/usr/bin/$program" ]] || continue
    echo "=== hardening-check /usr/bin/${program} ==="
    hardening-check --nocfprotection "$root/usr/bin/$program" ||
        fail "/usr/bin/${program} is not built with the hardening flags"
done
echo "=== ${root}/usr/bin/zembrit-cli --port emulated read 0 16 ==="
output="$("$root/usr/bin/zembrit-cli" --port emulated read 0 16)"
echo "$output"
expected="000000  5A 45 4D 42 52 49 54 20 45 4D 55 4C 41 54 45 44  ZEMBRIT EMULATED"
[[ "$output" == "$expected" ]] || fail "unexpected output from the packaged zembrit-cli"
echo "package.sh: ${deb} is good"
