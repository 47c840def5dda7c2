#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws docs/assets.png: every image of the game at 4x on a neutral background with its
id, and a small patch of the world drawn the way the game draws it (slanted rows,
stacked blocks, tints, the hero and the demons between the rows), once plain and once
under the lighting shader's fall-off. Run after the images change (tools/make_assets.sh).

Usage: make_contact_sheet.py [output.png]"""

import math
import os
import re
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixelfont  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
BACKGROUND = (92, 94, 100, 255)
LABEL = (232, 232, 236, 255)
SCALE = 4


def load_manifest():
    images = {}
    with open(os.path.join(ASSETS, "ostravel.rc")) as f:
        for line in f:
            m = re.match(r'^\s*(\d+)\s+RCDATA\s+"([^"]+\.png)"', line)
            if m:
                images[int(m.group(1))] = Image.open(os.path.join(ASSETS, m.group(2))).convert("RGBA")
    return images


def tinted(img, rgba):
    """The sprite as the game draws it with a vertex colour: every channel multiplied."""
    r, g, b, a = rgba
    if (r, g, b, a) == (255, 255, 255, 255):
        return img
    bands = img.split()
    out = [band.point(lambda v, m=m: v * m // 255) for band, m in zip(bands, (r, g, b, a))]
    return Image.merge("RGBA", out)


def unpack(colour):
    return ((colour >> 24) & 255, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255)


GREY, WHITE, RED, BLUE, MAGENTA = 0x7F7F7FFF, 0xFFFFFFFF, 0xFF0000FF, 0x0000FFFF, 0xFF00FFFF
LOOKS = {0: 127, 1: 128, 2: 129, 3: 130, 4: 134, 5: 135, 6: 136, 7: 137, 8: 139, 9: 140, 10: 141, 11: 142, 12: 147,
         13: 148, 14: 148, 15: 148, 16: 148, 17: 149, 18: 164}

# A patch of world around the hero at (0, 0): (column, row) offsets -> (height, look, tint, kind)
# kind: 'g' ground, 'f' fire, 'w' water, 'p' potion, 'k' key, 'e' exit.
PATCH = """
..........................
..SSSS.....~~~~~..........
..S22S....~~~~~~~.FFF.....
..S22S.....~~~~~.FFFF.....
..SSSS...........FFF......
.............E...........
...r...T.......b..........
........................H.
....H....w....k.....m.....
.........................
..TTT.....................
..T4T.......~~~~......E...
..TTT......~~~~~~.........
............~~~~..........
..........................
"""


def patch_cells():
    rows = [r for r in PATCH.strip("\n").split("\n")]
    cells = {}
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            cells[(x, y)] = ch
    return cells, len(rows[0]), len(rows)


def cell_state(ch, x, y, phase):
    if ch == "S":
        return 32, 2, WHITE, "g"
    if ch == "2":
        return 48, 2, WHITE, "g"
    if ch == "T":
        return 64, 2, MAGENTA, "g"
    if ch == "4":
        return 80, 2, MAGENTA, "g"
    if ch == "~":
        h = int(8 * math.cos(math.cos(x) + phase + math.sin(y)) + 8)
        return h, 8 + (x + y) % 4, GREY, "w"
    if ch == "F":
        return 8 + (x * 7 + y * 3) % 9, 4 + (x + 2 * y) % 4, WHITE, "f"
    if ch == "H":
        return 28, 12, WHITE, "g"
    if ch == "E":
        return 32, 18, WHITE, "e"
    if ch == "k":
        return 34, 17, WHITE, "k"
    if ch in "rbwm":
        look = 13 + "rbwm".index(ch)
        return 33, look, (RED, BLUE, WHITE, MAGENTA)["rbwm".index(ch)], "p"
    return 16, 1, GREY, "g"


def draw_world(images, lit, phase=0.7):
    """Draws the patch on a 320x200 screen the way the world's draw pass does."""
    screen = Image.new("RGBA", (320, 200), (0, 0, 0, 255))
    cells, w, h = patch_cells()
    hero_cell = (12, 9)
    demons = {(9, 6): 152, (16, 6): 157, (19, 10): 162}
    Sx = 16 * hero_cell[0] - 288
    Sy = 8 * hero_cell[1] - 120

    def put(img, x, y, tint=WHITE):
        screen.alpha_composite(tinted(img, unpack(tint)), (x, y)) if -24 < x < 320 and -24 < y < 200 else None

    heights = {}
    for (x, y), ch in cells.items():
        heights[(x, y)] = cell_state(ch, x, y, phase)[0]
    for y in range(-6, h + 14):
        for x in range(-6, w + 14):
            sx = 16 * x - 8 * y - Sx + Sy - 24
            ground = 8 * y - Sy - 8
            if (x, y) in cells:
                height, look, tint, kind = cell_state(cells[(x, y)], x, y, phase)
            else:
                height, look, tint, kind = 16, 1, GREY, "g"
            img = images[LOOKS[look]]
            top = ground - height
            if kind not in "pk":
                for i in range(height // 16 + 1):
                    if ground - 16 * i < 208:
                        put(img, sx, ground - 16 * i, tint)
            if height & 15 and top < 208:
                if kind in "pk":
                    put(images[128], sx, top + 16, WHITE)
                put(img, sx, top, tint)
            occupant = demons.get((x - 1, y - 1))
            if occupant:
                ox, oy = 8, 4
                put(images[occupant], sx - 16 + ox - oy, ground - 24 + oy - heights.get((x - 1, y - 1), 16))
            if (x, y) == (hero_cell[0] + 2, hero_cell[1]):
                level = heights.get(hero_cell, 16)
                put(images[133], 144, 96 - level)
    # The target marker on the cell to the hero's right.
    tx, ty = hero_cell[0] + 1, hero_cell[1]
    th = heights.get((tx, ty), 16)
    put(images[138], 16 * tx - 8 * ty - Sx + Sy - 24, 8 * ty - Sy - 8 - th)
    if lit:
        px = screen.load()
        for y in range(200):
            for x in range(320):
                dx = (x + 0.5) / 320 - 0.5
                dy = (y + 0.5) / 200 - 0.5
                l = math.hypot(dx, dy) * 10.1
                att = min(1.0, 20.0 / (3.0 + 1.8 * l * l)) ** 2
                r, g, b, a = px[x, y]
                px[x, y] = (int(r * att), int(g * att), int(b * att), a)
    # The heads-up display is drawn unlit over the world.
    for rid, pos in ((144, (110, 2)), (143, (130, 2)), (145, (150, 2)), (150, (190, 2))):
        screen.alpha_composite(images[rid], pos)
    fill = images[122].crop((0, 0, 58, 14))
    screen.alpha_composite(fill, (10, 2))
    screen.alpha_composite(images[121], (10, 2))
    return screen


def label(text, scale=2):
    mask = pixelfont.text_mask(text, scale)
    img = Image.new("RGBA", mask.size, LABEL)
    img.putalpha(mask)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "assets.png")
    images = load_manifest()
    gap, caption = 24, 30
    card_w, card_h = 320 * SCALE, 200 * SCALE
    width = 2 * card_w + 3 * gap
    tile = 24 * SCALE + 28
    per_row = (width - gap) // tile
    small = [i for i in sorted(images) if images[i].size == (24, 24)]
    hud = [i for i in sorted(images) if images[i].size in ((80, 14), (16, 16))]
    rows_small = (len(small) + per_row - 1) // per_row
    height = (gap + 2 * (card_h + caption + gap) + rows_small * (tile + caption) + gap
              + 16 * SCALE + caption + gap + 400 + caption + gap)
    sheet = Image.new("RGBA", (width, height), BACKGROUND)

    def place(img, x, y, text, scale=SCALE):
        big = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
        sheet.alpha_composite(big, (x, y))
        sheet.alpha_composite(label(text), (x, y + big.height + 8))

    y = gap
    place(images[116], gap, y, "116 title card")
    place(images[124], 2 * gap + card_w, y, "124 death card (transparent surround)")
    y += card_h + caption + gap
    place(images[125], gap, y, "125 victory card (transparent surround)")
    place(draw_world(images, lit=True), 2 * gap + card_w, y, "a patch of the world as the game draws it: lit, with the HUD")
    y += card_h + caption + gap
    for n, rid in enumerate(small):
        col, row = n % per_row, n // per_row
        place(images[rid], gap + col * tile, y + row * (tile + caption), str(rid))
    y += rows_small * (tile + caption) + gap
    x = gap
    for rid in hud:
        place(images[rid], x, y, str(rid))
        x += images[rid].width * SCALE + gap
    y += 16 * SCALE + caption + gap
    place(images[107], gap, y + 72, "107 app icon (1x)", scale=1)
    place(draw_world(images, lit=False), 2 * gap + 256, y, "the same patch unlit (2x)", scale=2)
    save_sheet(sheet, out)


def save_sheet(sheet, path):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    # An opaque RGB sheet: the background is solid anyway, and the file is smaller.
    sheet.convert("RGB").save(path, optimize=True)


if __name__ == "__main__":
    main()
