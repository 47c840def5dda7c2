#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every generated asset of Ostravel from the sources in tools/:
#   assets/images/*.png        make_images.py (blocks, sprites, demons, HUD, cards)
#   assets/icons/              make_icon.py   (resource 107 and the hicolor sizes)
#   assets/sounds/*.wav        make_sounds.py
#   assets/music/126_theme.ogg make_music.py, encoded with oggenc
#   docs/assets.png            make_contact_sheet.py
# The generated files are committed; the build never runs this. Running it twice gives
# the same bytes. Needs Debian's python3 with python3-pil and python3-numpy, and
# vorbis-tools (oggenc). Usage: tools/make_assets.sh [--no-music]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
py=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1

"$py" "$here/make_images.py" "$root/assets/images"
"$py" "$here/make_icon.py"
"$py" "$here/make_sounds.py" "$root/assets/sounds"

if [ "${1:-}" != "--no-music" ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    "$py" "$here/make_music.py" "$tmp/theme.wav"
    # Quality 5 is about 160 kbit/s; a fixed serial number keeps the bytes repeatable.
    oggenc --quiet --quality 5 --serial 126 --title "Embers of the Alchemist" --artist "Ostravel" \
        --output "$root/assets/music/126_theme.ogg" "$tmp/theme.wav"
fi

"$py" "$here/make_contact_sheet.py" "$root/docs/assets.png"
