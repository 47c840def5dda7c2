# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared drawing helpers for Ostravel's art tools: the palette every sprite uses,
a tiny deterministic noise, the block geometry of the slanted grid, and PNG output
that gives the same bytes on every run."""

import zlib

from PIL import Image

# One palette for the whole game. Dark-fantasy colours that keep their identity when
# the lighting shader darkens the screen edges: every sprite picks from these names.
PALETTE = {
    "ink": (20, 16, 28),
    "night": (33, 26, 46),
    # purples
    "p1": (46, 30, 66),
    "p2": (74, 44, 104),
    "p3": (110, 62, 146),
    "p4": (152, 96, 196),
    "p5": (204, 158, 236),
    # verdigris greens: the hero's robe and hat. No demon wears green, and it stays
    # clear of the world's grey stone, orange fire and blue water.
    "v1": (16, 56, 36),
    "v2": (26, 96, 60),
    "v3": (40, 142, 86),
    "v4": (96, 204, 126),
    # stone greys (slightly violet)
    "g0": (38, 35, 46),
    "g1": (58, 54, 68),
    "g2": (84, 79, 96),
    "g3": (114, 108, 126),
    "g4": (148, 142, 158),
    "g5": (186, 180, 194),
    "g6": (226, 222, 232),
    "white": (250, 248, 244),
    # earth
    "e0": (44, 30, 26),
    "e1": (70, 46, 36),
    "e2": (100, 68, 48),
    "e3": (134, 96, 62),
    "e4": (170, 128, 82),
    "e5": (204, 164, 110),
    # moss
    "m1": (44, 64, 44),
    "m2": (66, 94, 56),
    "m3": (96, 126, 70),
    # reds
    "r0": (58, 12, 20),
    "r1": (96, 20, 28),
    "r2": (142, 34, 36),
    "r3": (192, 56, 44),
    "r4": (232, 96, 56),
    # fire and gold
    "o1": (240, 140, 48),
    "o2": (250, 190, 64),
    "y1": (255, 226, 110),
    "y2": (255, 246, 196),
    "gold0": (110, 70, 20),
    "gold1": (170, 116, 30),
    "gold2": (222, 170, 52),
    "gold3": (250, 218, 110),
    # water
    "b0": (14, 24, 56),
    "b1": (24, 46, 100),
    "b2": (36, 82, 150),
    "b3": (60, 130, 200),
    "b4": (110, 184, 232),
    "b5": (190, 232, 250),
    # cyan marker
    "c1": (40, 170, 190),
    "c2": (90, 240, 240),
    # skin
    "s1": (168, 108, 80),
    "s2": (226, 170, 130),
}


def rgba(name, alpha=255):
    r, g, b = PALETTE[name]
    return (r, g, b, alpha)


def new_image(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def hash2(x, y, seed=0):
    """Deterministic value noise in 0..1 for integer coordinates."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    n ^= n >> 16
    return (n & 0xFFFF) / 65535.0


def save_png(image, path):
    """Writes an 8-bit RGBA, non-interlaced PNG with no ancillary chunks, so the bytes
    depend only on the pixels."""
    import struct

    image = image.convert("RGBA")
    w, h = image.size
    raw = bytearray()
    data = image.tobytes()
    stride = w * 4
    for y in range(h):
        raw.append(0)  # filter: none (simple, and the output stays reproducible)
        raw += data[y * stride:(y + 1) * stride]

    def chunk(tag, body):
        c = struct.pack(">I", len(body)) + tag + body
        return c + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def parse_grid(rows, key):
    """A sprite drawn as a character grid: each character names a palette colour through
    `key` ('.' is transparent)."""
    h = len(rows)
    w = max(len(r) for r in rows)
    img = new_image(w, h)
    px = img.load()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in (".", " "):
                continue
            name = key[ch]
            if isinstance(name, tuple):
                px[x, y] = name
            else:
                px[x, y] = rgba(name)
    return img


# --- Block geometry --------------------------------------------------------------
# A block sprite is 24x24: the top face is a parallelogram in rows 0..7 (row t spans
# columns 8-t .. 23-t), the front face is the 16x16 square in rows 8..23, columns 0..15,
# and the right side face fills columns 16..23 (column 16+k spans rows 8-k .. 23-k).
# Each grid row is drawn 8 px lower and 8 px further left, a block is 16 px high, so
# these three faces meet their neighbours' exactly.

def face_at(x, y):
    """Which face pixel (x, y) of a block sprite belongs to, with face coordinates:
    ('top', u 0..15, t 0..7), ('front', u 0..15, v 0..15), ('side', k 0..7, v 0..15),
    or None for the two cut-away corners."""
    if y < 8 and 8 - y <= x <= 23 - y:
        return ("top", x - (8 - y), y)
    if y >= 8 and x <= 15:
        return ("front", x, y - 8)
    if x >= 16:
        k = x - 16
        if 8 - k <= y <= 23 - k:
            return ("side", k, y - (8 - k))
    return None


def draw_block(top, front, side):
    """Builds a block from three functions (u, v) -> RGBA or None."""
    img = new_image(24, 24)
    px = img.load()
    for y in range(24):
        for x in range(24):
            f = face_at(x, y)
            if f is None:
                continue
            kind, u, v = f
            fn = {"top": top, "front": front, "side": side}[kind]
            c = fn(u, v)
            if c is not None:
                px[x, y] = c
    return img


def periodic_noise(u, v, period_u, period_v, cells_u, cells_v, seed):
    """Smooth value noise that repeats every period_u by period_v pixels: random values
    on a coarse lattice of cells_u by cells_v points, blended with a smoothstep."""
    fu = (u % period_u) / period_u * cells_u
    fv = (v % period_v) / period_v * cells_v
    iu, iv = int(fu), int(fv)
    tu, tv = fu - iu, fv - iv
    tu = tu * tu * (3 - 2 * tu)
    tv = tv * tv * (3 - 2 * tv)

    def at(a, b):
        return hash2(a % cells_u, b % cells_v, seed)

    top = at(iu, iv) * (1 - tu) + at(iu + 1, iv) * tu
    bottom = at(iu, iv + 1) * (1 - tu) + at(iu + 1, iv + 1) * tu
    return top * (1 - tv) + bottom * tv


def ramp(value, names):
    """Picks a palette colour from a list by a value in 0..1."""
    value = min(max(value, 0.0), 0.9999)
    return rgba(names[int(value * len(names))])
