#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws every image of Ostravel into assets/images/ (see tools/make_assets.sh).

- Blocks (white, ground, stone, orange, healing, exit box, fire and water frames) are
  drawn here face by face; artlib.face_at gives the slanted-grid geometry.
- Target markers and the health bar frame and fill are drawn here too.
- The hero, potion, key and HUD icons are the character grids of sprites.py.
- The demons and the hit swirl come from demons.py, the three cards from cards.py.

Every colour comes from artlib.PALETTE. Usage: make_images.py [output directory]"""

import math
import os
import sys

from PIL import ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cards  # noqa: E402
import demons  # noqa: E402
import sprites  # noqa: E402
from artlib import draw_block, hash2, new_image, periodic_noise, ramp, rgba, save_png  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "images")


def bricks(u, v, course=4, width=8):
    """Brick layout of a face: returns (is_mortar, brick_id, row_in_course)."""
    row = v // course
    offset = width // 2 if row % 2 else 0
    in_course = v % course
    joint = (u + offset) % width == width - 1
    brick = (u + offset) // width * 31 + row * 7
    return in_course == course - 1 or joint, brick, in_course


def brick_face(light, base, alt, mortar, seed, speck=None):
    def face(u, v):
        mortar_here, brick, row = bricks(u, v)
        if mortar_here:
            return rgba(mortar)
        if row == 0:
            return rgba(light)
        if speck and hash2(u, v, seed + 5) < 0.08:
            return rgba(speck)
        return rgba(alt if hash2(brick, 0, seed) < 0.35 else base)
    return face


def slab_top(light, base, spot, dark, seed, spot_density=0.18, spot2=None):
    """A flagstone seen from above: lit back and left rims, shaded front and right."""
    def top(u, t):
        if t == 0 or u == 0:
            return rgba(light)
        if t == 7 or u == 15:
            return rgba(dark)
        n = hash2(u, t, seed)
        if spot2 and n < spot_density * 0.5:
            return rgba(spot2)
        if n < spot_density:
            return rgba(spot)
        return rgba(base)
    return top


def block_images():
    imgs = {}
    # 127: plain white cube (shaded faces only).
    imgs[127] = draw_block(slab_top("white", "g6", "g6", "g5", 1),
                           lambda u, v: rgba("g6" if v == 0 else "g5" if v < 15 else "g4"),
                           lambda k, v: rgba("g4" if v < 15 else "g3"))
    # 128: plain ground, drawn at half brightness by the world: mossy flagstone over
    # dark stone courses.
    imgs[128] = draw_block(slab_top("g5", "g4", "m3", "g3", 11, 0.16, "e4"),
                           brick_face("g4", "g3", "g2", "g1", 12, speck="m2"),
                           brick_face("g2", "g2", "g1", "g0", 13))
    # 129: grey stone: pillars, walls, the stone spell.
    imgs[129] = draw_block(slab_top("g6", "g5", "g4", "g3", 21, 0.2),
                           brick_face("g5", "g4", "g3", "g2", 22, speck="g5"),
                           brick_face("g3", "g3", "g2", "g1", 23))
    # 130: orange-brown clay bricks.
    imgs[130] = draw_block(slab_top("e5", "e4", "o1", "e3", 31, 0.15),
                           brick_face("e4", "e3", "e4", "e1", 32, speck="o1"),
                           brick_face("e2", "e2", "e1", "e0", 33))
    imgs[147] = healing_block()
    imgs[164] = exit_box()
    for f in range(4):
        imgs[134 + f] = fire_block(f)
        imgs[139 + f] = water_block(f)
    return imgs


def healing_block():
    """Pale stone with a dark red star on the front and a small one on top."""
    def front(u, v):
        if v == 0 or u == 0:
            return rgba("g6")
        if v == 15 or u == 15:
            return rgba("g3")
        return rgba("g5" if hash2(u, v, 44) > 0.1 else "g4")

    img = draw_block(slab_top("g6", "g5", "g4", "g4", 41, 0.1), front,
                     lambda k, v: rgba("g3" if 0 < v < 15 else "g2"))
    d = ImageDraw.Draw(img)
    star(d, 7.5, 16, 5.6, rgba("r0"))
    star(d, 7.5, 16, 4.4, rgba("r1"))
    star(d, 7.0, 15.5, 1.6, rgba("r2"))
    # A small star lying on the top face, drawn flat as the view squashes it.
    px = img.load()
    for dy, row in enumerate(("...#...", ".#####.", "..###..", ".#...#.")):
        for dx, ch in enumerate(row):
            if ch == "#":
                px[9 + dx, 1 + dy] = rgba("r1" if dy != 1 or dx in (1, 5) else "r2")
    return img


def exit_box():
    """A riveted iron box with a purple swirl on its face: the way out."""
    def front(u, v):
        if u in (0, 15) or v in (0, 15):
            return rgba("g5" if (u == 0 or v == 0) else "g2")
        if u in (1, 14) or v in (1, 14):
            return rgba("g4" if (u in (2, 13) or v in (2, 13)) else "g3")
        return rgba("p1")

    def top(u, t):
        if t == 0 or u == 0:
            return rgba("g5")
        if t == 7 or u == 15:
            return rgba("g2")
        if 3 <= u <= 12 and 2 <= t <= 5:
            return rgba("p2" if (u + t) % 3 else "p3")
        return rgba("g3")

    def side(k, v):
        if v in (0, 15):
            return rgba("g1")
        return rgba("g2" if (v + k) % 7 else "g1")

    img = draw_block(top, front, side)
    px = img.load()
    # Rivets in the frame's corners.
    for x, y in ((1, 9), (14, 9), (1, 22), (14, 22)):
        px[x, y] = rgba("g6")
    # The swirl: a two-armed spiral on the dark panel, brightest near the centre.
    cx, cy = 7.5, 15.5
    for y in range(10, 22):
        for x in range(2, 14):
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            if r > 5.8:
                continue
            a = math.atan2(dy, dx)
            arm = math.sin(2 * a - r * 1.25)
            if arm > 0.35:
                px[x, y] = rgba("p5" if r < 2.2 else "p4" if r < 4.2 else "p3")
            elif arm > -0.2 and r < 5:
                px[x, y] = rgba("p2")
    px[7, 15] = rgba("white")
    return img


EMBERS = ["r0", "r1", "r1", "r2", "r2", "r3", "o1"]
TONGUE = ["r3", "o1", "o2", "o2", "y1", "y1", "y2"]


def fire_block(frame):
    """A burning cell: a bed of coals with tongues of flame standing on top. Each
    tongue's height swings on a four-frame cycle, so the frames loop."""
    phase = frame * math.pi / 2

    def tongue_height(u):
        return (3.2 + 2.2 * math.sin(u * 0.8 + phase) + 1.6 * math.sin(u * 1.9 - phase + 1.0)
                + 1.2 * math.sin(u * 0.33 + 2 * phase))

    def coals(u, v, seed):
        n = periodic_noise(u, v, 16, 16, 4, 4, seed)
        glow = 0.5 + 0.5 * math.sin(phase + n * 6.0)
        return ramp(n * 0.8 + glow * 0.15 + 0.05, EMBERS)

    def top(u, t):
        # Tongues stand upright on screen: follow the screen column, not the face's.
        x = u + 8 - t
        depth = t - (7 - tongue_height(x))
        if depth < 0:
            return coals(u, t * 2, 61)
        return ramp(0.15 + depth / 5.0, TONGUE)

    def front(u, v):
        # Flames lick down over the top of the front face; coals glow below.
        lick = tongue_height(u + 8) * 0.6 - v
        if lick > 0:
            return ramp(0.35 + lick / 5.0, TONGUE)
        return coals(u, v, 71)

    def side(k, v):
        c = coals(k + 16, v, 81)
        return rgba("r1") if c == rgba("o1") or v > 12 else c

    return draw_block(top, front, side)


WATER_TOP = ["b3", "b3", "b3", "b4", "b4", "b5"]


def water_block(frame):
    """Water seen from above and in section. Ripples travel 4 px a frame over a 16 px
    period, so the four frames loop."""
    shift = 4 * frame

    def top(u, t):
        w = math.sin((u + 2 * t - shift) * math.pi / 8) + 0.6 * math.sin((u - 2 * t + shift) * math.pi / 4)
        n = periodic_noise(u - shift, t, 16, 8, 4, 2, 90)
        w += (n - 0.5) * 0.8
        if w > 1.25:
            return rgba("white")
        if w > 0.75:
            return rgba("b5")
        if w > -0.2:
            return rgba("b4")
        return rgba("b3")

    def front(u, v):
        if v == 0:
            return rgba("b4")
        w = math.sin((u - shift) * math.pi / 8 + v * 0.5)
        band = v / 15
        if w > 0.8 and v < 8:
            return rgba("b4")
        if band < 0.45:
            return rgba("b3" if w > -0.3 else "b2")
        return rgba("b2" if w > 0.1 else "b1")

    def side(k, v):
        w = math.sin((k - shift) * math.pi / 8 + v * 0.5)
        if v == 0:
            return rgba("b3")
        return rgba("b2" if (v < 6 and w > 0) else "b1" if v < 12 or w > 0.5 else "b0")

    return draw_block(top, front, side)


def star(d, cx, cy, r, colour, squash=1.0):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * squash))
    d.polygon(pts, fill=colour)


def line(px, a, b, colour):
    """Bresenham line between two integer points."""
    (x0, y0), (x1, y1) = a, b
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        px[x0, y0] = colour
        if (x0, y0) == (x1, y1):
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def marker(bright, dark, crossed):
    """The outline of one tile's top face (rows 0..7 of a block) with short ticks down
    the block's front corners, all within the image's top 11 rows."""
    img = new_image(24, 24)
    px = img.load()
    # The top face: row t spans columns 8-t .. 23-t.
    for x in range(8, 24):
        px[x, 0] = rgba(bright)
    for x in range(1, 17):
        px[x, 7] = rgba(bright)
    for t in range(8):
        px[8 - t, t] = rgba(bright)
        px[23 - t, t] = rgba(bright)
    # A darker inner line gives the outline body at 2x without blurring it away.
    for x in range(9, 22):
        px[x, 1] = rgba(dark)
    for x in range(3, 16):
        px[x, 6] = rgba(dark)
    for t in range(1, 7):
        px[9 - t, t] = rgba(dark)
        px[22 - t, t] = rgba(dark)
    # Ticks down the front corners and the right corner: the marker sits on a block.
    for y in range(8, 11):
        px[1, y] = rgba(bright)
        px[16, y] = rgba(bright)
    for y in range(1, 4):
        px[23, y] = rgba(bright)
    if crossed:
        line(px, (10, 2), (14, 5), rgba(bright))
        line(px, (18, 2), (6, 5), rgba(bright))
    return img


def health_frame():
    """Dark red rounded outline, two pixels thick, open inside."""
    img = new_image(80, 14)
    px = img.load()
    for y in range(14):
        for x in range(80):
            d = rounded_rect_depth(x, y, 80, 14, 5)
            if d == 0:
                px[x, y] = rgba("r1")
            elif d == 1:
                px[x, y] = rgba("r3" if y < 7 else "r2")
    return img


def health_fill():
    """Light blue rounded bar inside a fully transparent two-pixel margin."""
    img = new_image(80, 14)
    px = img.load()
    for y in range(14):
        for x in range(80):
            d = rounded_rect_depth(x, y, 80, 14, 5)
            if d >= 2:
                px[x, y] = rgba("b5" if y == 3 else "b4" if y < 9 else "b3")
    return img


def rounded_rect_depth(x, y, w, h, radius):
    """How many pixels (x, y) lies inside a w x h rounded rectangle: 0 on its rim, -1
    outside."""
    cx = min(max(x, radius), w - 1 - radius)
    cy = min(max(y, radius), h - 1 - radius)
    if (x, y) == (cx, cy):
        return min(x, y, w - 1 - x, h - 1 - y)
    dist = math.hypot(x - cx, y - cy)
    if dist > radius + 0.3:
        return -1
    return int(radius + 0.3 - dist)


def small_images():
    imgs = {}
    imgs[138] = marker("c2", "c1", False)
    imgs[151] = marker("r4", "r2", True)
    imgs[119] = demons.hit_swirl()
    imgs[121] = health_frame()
    imgs[122] = health_fill()
    imgs.update(demons.demon_images())
    imgs.update(sprites.hero_images())
    imgs.update(sprites.item_images())
    imgs.update(sprites.icon_images())
    return imgs


# File names in assets/images/: the id first, so the manifest and the folder sort alike.
NAMES = {
    116: "title_card", 117: "hero_front", 119: "hit_swirl", 121: "health_frame", 122: "health_fill",
    124: "death_card", 125: "victory_card", 127: "block_white", 128: "block_ground", 129: "block_stone",
    130: "block_orange", 131: "hero_back", 132: "hero_left", 133: "hero_right",
    134: "fire_0", 135: "fire_1", 136: "fire_2", 137: "fire_3", 138: "marker_valid",
    139: "water_0", 140: "water_1", 141: "water_2", 142: "water_3",
    143: "icon_water", 144: "icon_fire", 145: "icon_stone", 147: "block_healing", 148: "potion",
    149: "key", 150: "icon_key", 151: "marker_invalid",
    152: "demon_eye_0", 153: "demon_eye_1", 154: "demon_eye_2", 155: "demon_eye_3",
    156: "demon_flame_0", 157: "demon_flame_1", 158: "demon_flame_2", 159: "demon_flame_3",
    160: "demon_bird_0", 161: "demon_bird_1", 162: "demon_bird_2", 163: "demon_bird_3",
    164: "exit_box",
}


def image_path(rid):
    return os.path.join(OUT, f"{rid}_{NAMES[rid]}.png")


def main():
    os.makedirs(OUT, exist_ok=True)
    imgs = {}
    imgs.update(block_images())
    imgs.update(small_images())
    imgs.update(cards.card_images(imgs))
    for rid, img in sorted(imgs.items()):
        save_png(img, image_path(rid))


if __name__ == "__main__":
    main()
