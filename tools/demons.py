# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The three kinds of demon, four frames each, drawn procedurally so each frame is the
same creature a quarter of the way through its cycle: kind 0 a purple one-eyed creature
on tentacles, kind 1 a flaming head, kind 2 a dark bird with red wings. Also the blue
hit swirl. Every figure gets the ink outline of the other sprites.

Demons are placed so their feet sit near (15, 19) of the 24x24 image, which is where
the world puts the point they stand on."""

import math

from PIL import ImageDraw

from artlib import new_image, periodic_noise, ramp, rgba
from sprites import outlined


def eye_creature(frame):
    img = new_image(24, 24)
    px = img.load()
    phase = frame * math.pi / 2
    bob = round(math.sin(phase) * 1)
    # Tentacles first, so the body overlaps their roots.
    for i, x0 in enumerate((10.5, 13.5, 16.5, 19.5)):
        for step in range(9):
            t = step / 8
            y = 13 + bob + step * 0.9
            x = x0 + (i - 1.5) * t * 1.6 + 1.3 * math.sin(phase + i * 1.7 + t * 3.0) * t
            width = 1.6 - t
            for dx in range(-1, 2):
                xx = round(x + dx * 0.5 * width)
                yy = round(y)
                if 0 <= xx < 24 and 0 <= yy < 24:
                    px[xx, yy] = rgba("p4" if step == 8 else "p2" if dx < 1 else "p1")
    # Body: a round blob, lit from the upper left.
    cx, cy = 15.0, 9.0 + bob
    for y in range(24):
        for x in range(24):
            dx, dy = (x - cx) / 6.6, (y - cy) / 5.6
            d = dx * dx + dy * dy
            if d <= 1.0:
                light = -dx * 0.6 - dy * 0.8
                px[x, y] = rgba("p5" if light > 0.75 and d > 0.45 else "p4" if light > 0.1 else "p3" if light > -0.55 else "p2")
    # Little horns.
    for hx, hy in ((11, 3), (19, 3)):
        px[hx, hy + bob] = rgba("p5")
        px[hx + (1 if hx < 15 else -1), hy + 1 + bob] = rgba("p4")
    # The eye, looking round as it crawls.
    ex, ey = 15.0, 8.5 + bob
    look = ((0, 0), (1, 0), (0, 1), (-1, 0))[frame]
    for y in range(24):
        for x in range(24):
            dx, dy = (x - ex) / 3.4, (y - ey) / 3.0
            if dx * dx + dy * dy <= 1.0:
                px[x, y] = rgba("white" if dy < 0.4 else "g5")
    for y in range(24):
        for x in range(24):
            dx, dy = x - (ex + look[0]), y - (ey + look[1])
            if dx * dx + dy * dy <= 2.3:
                px[x, y] = rgba("r3")
    px[round(ex + look[0]), round(ey + look[1])] = rgba("ink")
    px[round(ex + look[0]) - 1, round(ey + look[1]) - 1] = rgba("y2")
    return outlined(img)


FLAME = ["r2", "r3", "o1", "o2", "y1", "y2"]


def flaming_head(frame):
    img = new_image(24, 24)
    px = img.load()
    phase = frame * math.pi / 2
    bob = (0, -1, 0, 1)[frame]
    cx, cy = 15.0, 13.0 + bob
    head_top = cy - 5
    # Flames: tongues rising from the skull, each column's height swaying with the frame,
    # hottest next to the head and red at the tips.
    for x in range(24):
        off = x - cx
        if abs(off) > 8:
            continue
        envelope = max(0.0, 1.0 - (abs(off) / 8.5) ** 2)
        tongue = abs(math.sin(off * 0.85 + phase)) * 0.6 + 0.4 * abs(math.sin(off * 0.37 - phase * 0.5 + 1.0))
        top = head_top - (2 + 9 * envelope * tongue)
        for y in range(24):
            if y < top or math.hypot(off / 7.5, (y - cy) / 6.0) > 1.0 and y > head_top:
                continue
            depth = y - top
            n = periodic_noise(x, y + 4 * frame, 24, 16, 8, 4, 157)
            heat = min(depth / 8.0, 0.6) + (n - 0.5) * 0.45 + 0.05 - max(0.0, (y - cy) / 12.0)
            px[x, y] = ramp(heat, FLAME)
    # The head: a dark red skull with small horns, burning eyes and a toothy grin.
    for y in range(24):
        for x in range(24):
            dx, dy = (x - cx) / 4.6, (y - (cy + 0.5)) / 5.0
            jaw = 1.0 + max(0.0, (y - cy - 2)) * 0.12
            if dx * dx * jaw * jaw + dy * dy <= 1.0:
                light = -dx * 0.5 - dy * 0.8
                px[x, y] = rgba("r3" if light > 0.4 else "r2" if light > -0.45 else "r1")
    ey = round(cy)
    for ex in (round(cx) - 3, round(cx) + 1):
        px[ex, ey] = rgba("ink")
        px[ex + 1, ey] = rgba("ink")
        px[ex, ey - 1] = rgba("r0")
        px[ex + 1, ey - 1] = rgba("r0")
        px[ex + (1 if ex < cx else 0), ey] = rgba("y2")
    my = round(cy + 3)
    for x in range(round(cx) - 2, round(cx) + 2):
        px[x, my] = rgba("y1" if (x + frame) % 2 else "ink")
        px[x, my + 1] = rgba("ink")
    for side in (-1, 1):
        hx = round(cx + side * 4.5) - (1 if side > 0 else 0)
        px[hx, round(cy) - 4] = rgba("g5")
        px[hx + side, round(cy) - 5] = rgba("g6")
    return outlined(img)


def bird(frame):
    img = new_image(24, 24)
    d = ImageDraw.Draw(img)
    bob = (0, 1, 2, 1)[frame]
    # Wing angle: up, level, down, level.
    lift = (-6, -1, 4, -1)[frame]
    cx, cy = 14, 11 + bob
    for side in (-1, 1):
        tip = (cx + side * 9, cy + lift)
        mid = (cx + side * 6, cy + lift // 2 - 2)
        root_top = (cx + side * 2, cy - 2)
        root_bottom = (cx + side * 2, cy + 2)
        feathers = [root_top, mid, tip, (cx + side * 7, cy + lift + 3), (cx + side * 5, cy + lift // 2 + 3), root_bottom]
        d.polygon(feathers, fill=rgba("r2"))
        d.line([root_top, mid, tip], fill=rgba("r3"))
        d.line([(cx + side * 3, cy + 1), (cx + side * 7, cy + lift // 2 + 2)], fill=rgba("r1"))
    # Body, head and tail.
    d.ellipse((cx - 3, cy - 3, cx + 3, cy + 4), fill=rgba("p1"))
    d.ellipse((cx - 2, cy - 2, cx + 1, cy + 1), fill=rgba("p2"))
    d.polygon([(cx - 2, cy + 4), (cx + 2, cy + 4), (cx + 1, cy + 8), (cx, cy + 6), (cx - 1, cy + 8)], fill=rgba("night"))
    d.ellipse((cx - 2, cy - 7, cx + 2, cy - 3), fill=rgba("p1"))
    d.point((cx - 1, cy - 6), fill=rgba("p2"))
    d.polygon([(cx - 1, cy - 4), (cx + 1, cy - 4), (cx, cy - 1)], fill=rgba("gold2"))
    img.load()[cx - 1, cy - 5] = rgba("r4")
    img.load()[cx + 1, cy - 5] = rgba("r4")
    # Talons.
    for side in (-1, 1):
        d.point((cx + side, cy + 5), fill=rgba("gold1"))
    return outlined(img)


def demon_images():
    imgs = {}
    for f in range(4):
        imgs[152 + f] = eye_creature(f)
        imgs[156 + f] = flaming_head(f)
        imgs[160 + f] = bird(f)
    return imgs


def hit_swirl():
    """A blue swirl: two arms winding into a bright core."""
    img = new_image(24, 24)
    px = img.load()
    cx, cy = 11.5, 11.5
    for y in range(24):
        for x in range(24):
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            if r > 10.5:
                continue
            a = math.atan2(dy, dx)
            arm = math.sin(2 * a + r * 0.75)
            if r < 2.0:
                px[x, y] = rgba("white")
            elif arm > 0.45:
                px[x, y] = rgba("b5" if r < 4.5 else "b4" if r < 7.5 else "b3")
            elif arm > 0.05 and r < 9:
                px[x, y] = rgba("b2")
    return outlined(img, rgba("b0"))
