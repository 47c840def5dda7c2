#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Ostravel's application icon: the alchemist's red potion on a dark rounded tile.
Writes the 256 px icon embedded as resource 107 and the hicolor theme sizes for the
desktop install (see tools/make_assets.sh).

The picture is pixel art on a 32x32 grid; each size is made by scaling that grid
with nearest-neighbour sampling where the size is a whole multiple, so those stay crisp;
the small odd sizes are averaged down."""

import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import parse_grid, rgba, save_png  # noqa: E402
from sprites import outlined  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SIZES = (16, 24, 32, 48, 64, 128, 256)
APP_ID = "io.github.ostravel.Ostravel"

# The flask on a grid, placed on the tile at (FLASK_X, FLASK_Y): glass (G outline, g body,
# w shine), cork (c, e), liquid (R, r shadow, o highlight).
FLASK = [
    "......cccccc......",
    ".....ceeeeeec.....",
    ".....ceeeeeec.....",
    "......cccccc......",
    "......GggggG......",
    "......GwgggG......",
    "......GwgggG......",
    "......GwgggG......",
    ".....GgwggggG.....",
    "....GggwgggggG....",
    "...GggwgggggggG...",
    "..GgwwgggggggggG..",
    ".GgwgggggggggggGG.",
    ".GRRRRRRRRRRRRRRG.",
    "GRoooRRRRRRRRRRRRG",
    "GRooRRRRRRRRRrRRRG",
    "GRoRRRRRRRRRRRRrRG",
    "GRRRRRRRRRRRRRRrRG",
    "GrRRRRRRRRRRRRRRrG",
    "GrrRRRRRRRRRRRRrrG",
    ".GrrRRRRRRRRRRrrG.",
    ".GGrrrrrrrrrrrrGG.",
    "...GGGGGGGGGGGG...",
]
FLASK_X, FLASK_Y = 7, 4

KEY = {"c": "e2", "e": "e4", "G": "g2", "g": "g4", "w": "g6", "R": "r3", "r": "r2", "o": "r4"}

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def icon_base():
    """A dark rounded tile with a faint purple glow, a few sparks, and the flask."""
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    px = img.load()
    for y in range(32):
        for x in range(32):
            # Rounded square: corners cut on a radius of 5.
            cx = min(max(x, 5), 26)
            cy = min(max(y, 5), 26)
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d > 5.4:
                continue
            if d > 4.4 or x in (0, 31) or y in (0, 31):
                px[x, y] = rgba("ink")
                continue
            glow = ((x - 15.5) ** 2 + (y - 19) ** 2) ** 0.5
            level = max(0.0, 1.0 - glow / 17.0) * 24
            px[x, y] = rgba("p2" if level > BAYER[y % 4][x % 4] + 8 else "p1" if level > BAYER[y % 4][x % 4] else "night")
    for x, y in ((5, 6), (26, 4), (24, 9), (6, 24)):
        px[x, y] = rgba("y2")
    flask = outlined(parse_grid(FLASK, KEY))
    img.alpha_composite(flask, (FLASK_X - 1, FLASK_Y))
    return img


def scaled(base, size):
    """Whole multiples of the 32 px drawing stay hard-edged; smaller or odd sizes are
    averaged down from the 256 px picture so no outline pixel is simply dropped."""
    if size % 32 == 0:
        return base.resize((size, size), Image.NEAREST)
    big = base.resize((256, 256), Image.NEAREST)
    return big.resize((size, size), Image.BOX)


def main():
    base = icon_base()
    os.makedirs(os.path.join(ROOT, "assets", "icons"), exist_ok=True)
    save_png(scaled(base, 256), os.path.join(ROOT, "assets", "icons", "107_app_icon.png"))
    for size in SIZES:
        folder = os.path.join(ROOT, "assets", "icons", "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        save_png(scaled(base, size), os.path.join(folder, f"{APP_ID}.png"))


if __name__ == "__main__":
    main()
