#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing the game need
# (--tests: and the whole suite; --fuzz: and the libFuzzer build of scripts/fuzz.sh;
# --arm64: and the cross build of scripts/test-arm64.sh, with the arm64 libraries beside
# the machine's own and qemu to run them; --assets: and the Python modules the
# generators in tools/ draw and sound with). Only missing packages are fetched; run as
# root (or with sudo available).
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libsfml-dev libx11-dev libinih-dev
    # Clips of a run (ostravel --export) are encoded and written with FFmpeg's libraries.
    libavcodec-dev libavformat-dev libswscale-dev libswresample-dev libavutil-dev
    googletest libgtest-dev
    xvfb xauth xdotool
)
if [ "${1:-}" = "--tests" ]; then
    packages+=(desktop-file-utils appstream dpkg-dev file clang-format groff-base)
    # A small window manager, for the tests of a game that loses the focus to another window.
    packages+=(evilwm)
    # Keyboard layouts set on the test's own display (setxkbmap, and the layouts it reads).
    packages+=(x11-xkb-utils xkb-data)
    # The release checks: Debian's package checker, hardening-check (devscripts), the
    # REUSE checker and the Debian copyright parser it brings, and git to clone the commit.
    packages+=(lintian devscripts reuse python3-debian git)
fi
if [ "${1:-}" = "--assets" ]; then
    packages+=(python3-pil python3-numpy)
fi
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ "${1:-}" = "--arm64" ]; then
    # The arm64 libraries install beside the machine's own (Debian's multiarch); the
    # OpenGL driver is Mesa's, for the replay's window on the virtual display.
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        "${sudo_cmd[@]}" dpkg --add-architecture arm64
    fi
    packages+=(g++-aarch64-linux-gnu qemu-user-static file)
    packages+=(libsfml-dev:arm64 libx11-dev:arm64 libinih-dev:arm64 libgl1-mesa-dri:arm64 libglx-mesa0:arm64)
    # The build configures the clips' room too, which needs FFmpeg's libraries.
    packages+=(libavcodec-dev:arm64 libavformat-dev:arm64 libswscale-dev:arm64 libswresample-dev:arm64
        libavutil-dev:arm64)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
