#!/usr/bin/python3
"""Draws every image of Ostravel into assets/images/ (see tools/make_assets.sh)."""

import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import PALETTE, draw_block, hash2, new_image, rgba, save_png  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "images")


def brick_front(light, mid, dark, mortar, seed):
    def front(u, v):
        row = v // 4
        offset = 4 if row % 2 else 0
        if v % 4 == 3:
            return rgba(mortar)
        if (u + offset) % 8 == 7:
            return rgba(mortar)
        if v % 4 == 0:
            return rgba(light)
        n = hash2((u + offset) // 8 + row * 7, row, seed)
        return rgba(mid if n > 0.3 else dark)
    return front


def plain_side(a, b, seed):
    def side(k, v):
        if v % 4 == 3:
            return rgba(b)
        return rgba(a if hash2(k, v, seed) > 0.2 else b)
    return side


def speckled_top(base, spot, edge, seed, density=0.25):
    def top(u, t):
        if t == 0 or u == 0:
            return rgba(edge)
        return rgba(spot if hash2(u, t, seed) < density else base)
    return top


def block_images():
    imgs = {}
    imgs[127] = draw_block(speckled_top("g6", "g5", "white", 1, 0.1), brick_front("g6", "g5", "g5", "g4", 2),
                           plain_side("g4", "g3", 3))
    imgs[128] = draw_block(speckled_top("g4", "m3", "g5", 11), brick_front("g4", "g3", "g3", "g1", 12),
                           plain_side("g2", "g1", 13))
    imgs[129] = draw_block(speckled_top("g5", "g4", "g6", 21), brick_front("g5", "g4", "g3", "g2", 22),
                           plain_side("g3", "g2", 23))
    imgs[130] = draw_block(speckled_top("e4", "o1", "e5", 31), brick_front("e4", "e3", "e3", "e1", 32),
                           plain_side("e2", "e1", 33))
    healing = draw_block(speckled_top("g5", "g4", "g6", 41), brick_front("g5", "g4", "g4", "g3", 42),
                         plain_side("g3", "g2", 43))
    d = ImageDraw.Draw(healing)
    star(d, 8, 15, 4, rgba("r1"))
    star(d, 14, 3, 2, rgba("r1"))
    imgs[147] = healing
    exit_box = draw_block(speckled_top("g4", "g3", "g5", 51), lambda u, v: rgba("g3" if 1 <= u <= 14 and 1 <= v <= 14 else "g5"),
                          plain_side("g2", "g1", 53))
    d = ImageDraw.Draw(exit_box)
    for i in range(40):
        a = i * 0.45
        r = 0.15 * i
        x = 8 + r * math.cos(a)
        y = 16 + r * math.sin(a)
        d.point((round(x), round(y)), fill=rgba("p4" if i % 3 else "p5"))
    imgs[164] = exit_box
    for f in range(4):
        def ftop(u, t, f=f):
            n = hash2(u, t + f * 3, 60 + f)
            return rgba("y1" if n > 0.7 else "o2" if n > 0.35 else "o1")

        def ffront(u, v, f=f):
            flame = 6 + 5 * math.sin(u * 0.9 + f * math.pi / 2)
            if v < flame:
                return rgba("o1" if (u + v + f) % 3 else "o2")
            return rgba("r2" if hash2(u, v, 70 + f) > 0.4 else "r1")

        imgs[134 + f] = draw_block(ftop, ffront, lambda k, v: rgba("r1" if v > 4 else "o1"))
    for f in range(4):
        def wtop(u, t, f=f):
            w = math.sin((u + t * 2 + f * 4) * math.pi / 8)
            return rgba("b5" if w > 0.85 else "b4" if w > 0.2 else "b3")

        def wfront(u, v, f=f):
            w = math.sin((u + f * 4) * math.pi / 8 + v * 0.6)
            return rgba("b3" if v < 2 else "b2" if w > 0 else "b1")

        imgs[139 + f] = draw_block(wtop, wfront, lambda k, v: rgba("b1"))
    return imgs


def star(d, cx, cy, r, colour):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=colour)


def simple_sprites():
    imgs = {}
    for i, (rid, face) in enumerate([(117, "front"), (131, "back"), (132, "left"), (133, "right")]):
        img = new_image(24, 24)
        d = ImageDraw.Draw(img)
        d.polygon([(12, 6), (6, 21), (18, 21)], fill=rgba("p2"))
        d.ellipse((8, 2, 15, 9), fill=rgba("s2" if face != "back" else "e2"))
        d.polygon([(7, 4), (12, -3), (17, 4)], fill=rgba("p3"))
        if face == "left":
            d.line((7, 12, 2, 10), fill=rgba("e3"), width=1)
        if face == "right":
            d.line((17, 12, 22, 10), fill=rgba("e3"), width=1)
        imgs[rid] = img
    for rid, col in ((138, "c2"), (151, "r3")):
        img = new_image(24, 24)
        d = ImageDraw.Draw(img)
        d.polygon([(8, 0), (23, 0), (15, 8), (0, 8)], outline=rgba(col))
        if rid == 151:
            d.line((6, 2, 17, 7), fill=rgba(col))
            d.line((17, 1, 6, 8), fill=rgba(col))
        imgs[rid] = img
    hit = new_image(24, 24)
    d = ImageDraw.Draw(hit)
    for i in range(60):
        a = i * 0.35
        r = 0.17 * i
        d.point((round(12 + r * math.cos(a)), round(12 + r * math.sin(a))), fill=rgba("b4" if i % 2 else "b5"))
    imgs[119] = hit
    potion = new_image(24, 24)
    d = ImageDraw.Draw(potion)
    d.ellipse((6, 9, 17, 20), fill=rgba("g5"), outline=rgba("g2"))
    d.rectangle((10, 4, 13, 9), fill=rgba("g4"), outline=rgba("g2"))
    imgs[148] = potion
    key = new_image(24, 24)
    d = ImageDraw.Draw(key)
    d.ellipse((4, 8, 10, 14), outline=rgba("gold2"), width=2)
    d.line((10, 11, 19, 11), fill=rgba("gold2"), width=2)
    d.line((17, 12, 17, 15), fill=rgba("gold2"))
    imgs[149] = key
    for kind, cols in enumerate((("p3", "p5"), ("o1", "y1"), ("g1", "r3"))):
        for f in range(4):
            img = new_image(24, 24)
            d = ImageDraw.Draw(img)
            bob = (0, 1, 2, 1)[f]
            d.ellipse((6, 4 + bob, 20, 16 + bob), fill=rgba(cols[0]))
            d.ellipse((11, 7 + bob, 15, 11 + bob), fill=rgba(cols[1]))
            imgs[152 + kind * 4 + f] = img
    frame = new_image(80, 14)
    d = ImageDraw.Draw(frame)
    d.rounded_rectangle((0, 0, 79, 13), radius=5, outline=rgba("r2"), width=2)
    imgs[121] = frame
    fill = new_image(80, 14)
    d = ImageDraw.Draw(fill)
    d.rounded_rectangle((2, 2, 77, 11), radius=4, fill=rgba("b4"))
    imgs[122] = fill
    for rid, col in ((143, "b4"), (144, "o1"), (145, "g4"), (150, "gold2")):
        img = new_image(16, 16)
        d = ImageDraw.Draw(img)
        d.ellipse((3, 3, 12, 12), fill=rgba(col))
        imgs[rid] = img
    return imgs


def cards():
    imgs = {}
    from PIL import ImageFont
    font_path = os.path.join(os.path.dirname(__file__), "..", "assets", "fonts", "Lato-Heavy.ttf")
    for rid, lines, col in ((116, ["Ostravel", "Walk: WASD / arrows / pad", "Spells: E F G / A X Y", "Give up: C   Quit: Esc"], "gold2"),
                            (124, ["Death is not the end,", "only a pause", "between two worlds."], "r4"),
                            (125, ["You made it!", "The demons are", "sealed away."], "gold3")):
        img = Image.new("RGBA", (320, 200), rgba("ink") if rid == 116 else (0, 0, 0, 255))
        d = ImageDraw.Draw(img)
        font = ImageFont.truetype(font_path, 18)
        y = 50
        for line in lines:
            w = d.textlength(line, font=font)
            d.text(((320 - w) // 2, y), line, font=font, fill=rgba(col))
            y += 28
        imgs[rid] = img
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
    imgs.update(simple_sprites())
    imgs.update(cards())
    for rid, img in sorted(imgs.items()):
        save_png(img, image_path(rid))


if __name__ == "__main__":
    main()
