#!/usr/bin/env bash
# Builds the Debian package from a release build (with Debian's hardening
# flags), checks what it holds, runs lintian on it (any error or warning
# fails), checks the hardening of the programs, and runs the command-line
# tool from the package's files, unpacked into a scratch root, against the
# emulated remote unit. Then makes a zip for each Windows architecture
# (x86-64, and i686 for Windows XP and later) with the window zembrit.exe, the
# tool zembrit-cli.exe, the README with its guides (docs/*.md) and the licence,
# and an installer of the same files for each (NSIS): the i686 one is checked
# by its headers, the x86-64 one installed, run and uninstalled under Wine
# (scripts/test-installer.sh).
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
holds share/zembrit/zembrit-bridge.hex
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
    # The bridge's firmware, from the release build above (avr-gcc).
    cp build/release/firmware/zembrit-bridge.hex "$stage/$name/zembrit-bridge.hex"
    zip_file="build/windows-packages/${name}.zip"
    rm -f "$zip_file"
    (cd "$stage" && zip -q -X -r "$OLDPWD/$zip_file" "$name")
    echo "=== ${zip_file} ==="
    listing="$(zip -sf "$zip_file")"
    echo "$listing"
    guides=(docs/*.md)
    for member in zembrit.exe zembrit-cli.exe README.md "${guides[@]}" LICENSE.txt zembrit-bridge.hex; do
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

    # The installer: the same files, the texts with Windows line ends so
    # that Notepad shows them on every Windows (the Start menu opens the
    # Windows guide with it).
    installer_start=$SECONDS
    setup_stage="$(mktemp -d)"
    cp -R "$stage/$name/." "$setup_stage/"
    rm -rf "$stage"
    for text in "$setup_stage"/*.md "$setup_stage"/docs/*.md "$setup_stage/LICENSE.txt"; do
        sed -i 's/\r\{0,1\}$/\r/' "$text"
    done
    # The guides by name: the uninstaller removes these and leaves the
    # files a user added to docs\.
    guides_list="$(mktemp)"
    for guide in "$setup_stage"/docs/*.md; do
        printf '!insertmacro ${GUIDE} "%s"\n' "$(basename "$guide")"
    done >"$guides_list"
    installer="build/windows-packages/zembrit-${version}-windows-${arch}-setup.exe"
    rm -f "$installer"
    echo "=== ${installer} ==="
    makensis -V2 -WX "-DARCH=${arch}" "-DVERSION=${version}" "-DSTAGE=${setup_stage}" \
        "-DOUTFILE=${PWD}/${installer}" "-DGUIDES=${guides_list}" packaging/windows/zembrit.nsi ||
        fail "makensis could not build ${installer}"
    rm -f "$guides_list"
    # A Windows program of its architecture with the installer's data after
    # it: compressed, the files take more than a tenth of their size, and
    # the installer's own code less than a MiB.
    "${arch}-w64-mingw32-objdump" -f "$installer" | grep -q "file format ${format}" ||
        fail "${installer} is not a ${format} program"
    grep -aq NullsoftInst "$installer" || fail "${installer} holds no installer data"
    staged_size="$(du -sb "$setup_stage" | cut -f1)"
    installer_size="$(stat -c %s "$installer")"
    if ((installer_size < staged_size / 10 || installer_size > staged_size + 1048576)); then
        fail "${installer} has ${installer_size} bytes for ${staged_size} bytes of files"
    fi
    echo "${installer}: ${installer_size} bytes (${staged_size} bytes of files)"
    # This machine runs no 32-bit code: only the x86-64 installer is run;
    # the i686 one must at least load on Windows XP (subsystem 5.01 or less).
    if [[ "$arch" == x86_64 ]]; then
        ./scripts/test-installer.sh "$installer" "$setup_stage" "$version" "$expected"
    else
        headers="$("${arch}-w64-mingw32-objdump" -p "$installer")"
        major="$(awk '$1 == "MajorSubsystemVersion" { print $2 }' <<<"$headers")"
        minor="$(awk '$1 == "MinorSubsystemVersion" { print $2 }' <<<"$headers")"
        if [[ -z "$major" || -z "$minor" ]] || ((major * 100 + minor > 501)); then
            fail "${installer} asks for Windows ${major:-?}.${minor:-?}: Windows XP (5.01) cannot load it"
        fi
    fi
    rm -rf "$setup_stage"
    echo "(${installer}: built and checked in $((SECONDS - installer_start)) s)"
done
echo "package.sh: the Windows zips and installers in build/windows-packages are good"
