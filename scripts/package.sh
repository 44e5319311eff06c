#!/usr/bin/env bash
# Builds the Debian package from a release build (with Debian's hardening
# flags), checks what it holds, runs lintian on it (any error or warning
# fails), checks the hardening of the programs, and runs the command-line
# tool from the package's files, unpacked into a scratch root, against the
# emulated remote unit. Then makes a zip for each Windows architecture
# (x86-64, and i686 for Windows XP and later) with the window zembrit.exe, the
# tool zembrit-cli.exe, the README with its guides (docs/*.md) and the licence.
set -euo pipefail
cd "$(dirname "$0")/.."
ZEMBRIT_WITH_PACKAGE=1 ZEMBRIT_WITH_WINDOWS=1 ./scripts/setup.sh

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

# The Windows zips: the programs (stripped: they are linked statically and
# need only Windows' own DLLs), README.md, the guides docs/*.md (in docs/
# beside it) and the licence. Built from the mingw and mingw-i686 presets
# (built again here only where out of date).
version="$(dpkg-deb --field "$deb" Version)"
version="${version%%-*}"
mkdir -p build/windows-packages
for arch in x86_64 i686; do
    preset=mingw
    [[ "$arch" == i686 ]] && preset=mingw-i686
    echo "=== ${preset} programs ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target zembrit zembrit-cli
    stage="$(mktemp -d)"
    name="zembrit-${version}-windows-${arch}"
    mkdir "$stage/$name"
    for program in win32/zembrit.exe cli/zembrit-cli.exe; do
        "${arch}-w64-mingw32-strip" -o "$stage/$name/$(basename "$program")" "build/${preset}/${program}"
    done
    cp README.md "$stage/$name/README.md"
    mkdir "$stage/$name/docs"
    cp docs/*.md "$stage/$name/docs/"
    cp packaging/copyright "$stage/$name/LICENSE.txt"
    zip_file="build/windows-packages/${name}.zip"
    rm -f "$zip_file"
    (cd "$stage" && zip -q -X -r "$OLDPWD/$zip_file" "$name")
    rm -rf "$stage"
    echo "=== ${zip_file} ==="
    listing="$(zip -sf "$zip_file")"
    echo "$listing"
    guides=(docs/*.md)
    for member in zembrit.exe zembrit-cli.exe README.md "${guides[@]}" LICENSE.txt; do
        grep -qE "^[[:space:]]*${name}/${member}\$" <<<"$listing" || fail "${zip_file} holds no ${member}"
    done
    # Each program is a Windows program of its architecture.
    check="$(mktemp -d)"
    (cd "$check" && python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall()' "$OLDPWD/$zip_file")
    format=pei-x86-64
    [[ "$arch" == i686 ]] && format=pei-i386
    for program in zembrit.exe zembrit-cli.exe; do
        "${arch}-w64-mingw32-objdump" -f "$check/$name/$program" | grep -q "file format ${format}" ||
            fail "${name}/${program} is not a ${format} program"
    done
    rm -rf "$check"
done
echo "package.sh: the Windows zips in build/windows-packages are good"
