#!/usr/bin/env bash
# Checks that each Windows program carries the programs' icon: its first
# icon group (the one Explorer shows and the window's class loads, ID 1)
# holds the same images, size by size and pixel by pixel, as the .ico made
# at build time. wrestool and icotool are icoutils'.
#
#   check_icon.sh ICO PROGRAM [PROGRAM ...]
set -euo pipefail
if (($# < 2)); then
    echo "usage: check_icon.sh ICO PROGRAM [PROGRAM ...]" >&2
    exit 2
fi
ico="$1"
shift
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Each icon as icon.ico in a folder of its own: icotool names the images
# after the file.
mkdir "$scratch/built"
cp "$ico" "$scratch/built/icon.ico"
icotool --extract --output="$scratch/built" "$scratch/built/icon.ico"
rm "$scratch/built/icon.ico"
images="$(cd "$scratch/built" && ls)"
[[ -n "$images" ]] || { echo "check_icon.sh: ${ico} holds no image" >&2; exit 1; }

failed=0
index=0
for program in "$@"; do
    name="$program"
    index=$((index + 1))
    folder="$scratch/$index"
    mkdir "$folder"
    if ! wrestool --extract --type=14 --name=1 --output="$folder/icon.ico" "$program" 2>/dev/null ||
        [[ ! -s "$folder/icon.ico" ]]; then
        echo "${name}: no icon group 1 among its resources" >&2
        failed=1
        continue
    fi
    icotool --extract --output="$folder" "$folder/icon.ico"
    rm "$folder/icon.ico"
    if [[ "$(cd "$folder" && ls)" != "$images" ]]; then
        echo "${name}: its icon holds $(cd "$folder" && ls | tr '\n' ' '), not ${images//$'\n'/ }" >&2
        failed=1
        continue
    fi
    for image in $images; do
        cmp -s "$scratch/built/$image" "$folder/$image" || {
            echo "${name}: its icon's ${image} differs from the built icon's" >&2
            failed=1
        }
    done
    ((failed)) || echo "${name}: carries the icon (${images//$'\n'/ })"
done
exit "$failed"
