#!/usr/bin/python3
"""Draws Ostravel's application icon: the alchemist's red potion on a dark rounded tile.
Writes the 256 px icon embedded as resource 107 and the hicolor theme sizes for the
desktop install (see tools/make_assets.sh).

The flask is drawn as pixel art on a 32x32 grid; each size is made by scaling that grid
with nearest-neighbour sampling (whole multiples where possible), so every size stays
crisp rather than blurred."""

import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import parse_grid, save_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SIZES = (16, 24, 32, 48, 64, 128, 256)
APP_ID = "io.github.ostravel.Ostravel"

# The icon on a 32x32 grid. Tile: k (ink) border, n (night) and 1 (p1) body;
# flask: g/G glass outline and shine, r/R/o liquid, c cork, w highlights, s sparkles.
ICON = [
    "....kkkkkkkkkkkkkkkkkkkkkkkk....",
    "..kknnnnnnnnnnnnnnnnnnnnnnnnkk..",
    ".knnnnnnnnnnnnnnnnnnnnnnnnnnnnk.",
    ".knnnnnnnnnnnnnnnnnnnnnnnnsnnnk.",
    "knnnnnnnnnnnnccccccnnnnnnnnnnnnk",
    "knnnnnnnnnnnceeeeeecnnnnnnnnnnnk",
    "knnnnsnnnnnnceeeeeecnnnnnnnnnnnk",
    "knnnnnnnnnnnnccccccnnnnnnnnnnnnk",
    "knnnnnnnnnnnnGggggGnnnnnnnnnnnnk",
    "kn1nnnnnnnnnnGwgggGnnnnnnnnnnn1k",
    "kn1nnnnnnnnnnGwgggGnnnnnnnnnnn1k",
    "kn11nnnnnnnnnGwgggGnnnnnnnnnn11k",
    "kn11nnnnnnnnGgwgggGGnnnnnnnnn11k",
    "kn111nnnnnnGggwggggGGnnnnnnn111k",
    "kn111nnnnnGgggggggggGGnnnnnn111k",
    "kn1111nnnGgwwgggggggggGnnnn1111k",
    "kn1111nnGgwgggggggggggGGnnn1111k",
    "kn11111nGRRRRRRRRRRRRRRGnn11111k",
    "kn11111GRoooRRRRRRRRRRRRG111111k",
    "kn11111GRooRRRRRRRRRrRRRG111111k",
    "kn11111GRoRRRRRRRRRRRRrRG111111k",
    "kn11111GRRRRRRRRRRRRRRRrG111111k",
    "kn11111GrRRRRRRRRRRRRRRrG111111k",
    "kn11111GrrRRRRRRRRRRRRrrG111111k",
    "kn111111GrrRRRRRRRRRRrrG1111111k",
    "kn111111GGrrrrrrrrrrrrGG1111111k",
    ".kn111111GGGGGGGGGGGGGG111111nk.",
    ".kn11111111111111111111111111nk.",
    "..kknn11111111111111111111nnkk..",
    "....kkkkkkkkkkkkkkkkkkkkkkkk....",
    "................................",
    "................................",
]

KEY = {
    "k": "ink", "n": "night", "1": "p1", "c": "e2", "e": "e4", "G": "g2", "g": "g4",
    "w": "g6", "R": "r3", "r": "r2", "o": "r4", "s": "y2",
}


def icon_base():
    img = parse_grid(ICON, KEY)
    # Centre the 30-row drawing vertically in the square.
    square = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    square.paste(img.crop((0, 0, 32, 30)), (0, 1))
    return square


def scaled(base, size):
    return base.resize((size, size), Image.NEAREST)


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
