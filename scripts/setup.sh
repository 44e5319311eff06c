#!/usr/bin/env bash
# Installs the Debian packages the build needs, skipping what is there.
# Uses sudo only when not root.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libcli11-dev libcap-dev
    strace
    srecord
    qt6-base-dev libgl-dev fonts-liberation2
    clang-14 libclang-rt-14-dev
)
# The package (scripts/package.sh): dpkg-buildflags from dpkg-dev for the
# release build's flags, lintian, and hardening-check from devscripts.
if [[ "${ZEMBRIT_WITH_PACKAGE:-0}" == 1 ]]; then
    packages+=(dpkg-dev lintian devscripts)
fi
if [[ "${ZEMBRIT_WITH_WINDOWS:-0}" == 1 ]]; then
    packages+=(g++-mingw-w64-x86-64-posix wine wine64)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
