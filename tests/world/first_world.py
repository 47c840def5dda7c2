#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The first world of a run, generated a second time apart from the game's code, from
the written rules of world generation: the nine steps in their order, each draw of the
unseeded rand() sequence (the classic state * 1103515245 + 12345, bits 16..30), single
precision where the rules ask for it. Prints what world_generation_test.cpp pins: the
counts of keys, exits, potions and water cells, and an FNV-1a digest of the layers
(height, tint, kind, look; each cell's value as four little-endian bytes, layer after
layer, row by row)."""
import numpy as np

SIZE = 256
GROUND, FIRE, WATER, POTION, KEY, EXIT = 0, 1, 3, 9, 10, 11
GREY, WHITE, MAGENTA = 0x7F7F7FFF, 0xFFFFFFFF, 0xFF00FFFF
POTION_TINTS = [0xFF0000FF, 0x0000FFFF, 0xFFFFFFFF, 0xFF00FFFF]


class Rand:
    def __init__(self):
        self.state = 1

    def __call__(self):
        self.state = (self.state * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.state // 65536) % 32768


height = [16] * (SIZE * SIZE)
tint = [GREY] * (SIZE * SIZE)
kind = [GROUND] * (SIZE * SIZE)
look = [1] * (SIZE * SIZE)


def write(x, y, h, t, k, l):
    i = y * SIZE + x
    height[i], tint[i], kind[i], look[i] = h, t, k, l


def random_cell(r):
    x = r() & 255
    y = r() & 255
    return x, y


def is_water(x, y):
    return 0 <= x < SIZE and 0 <= y < SIZE and kind[y * SIZE + x] == WATER


r = Rand()
# 2. The water ring: a single-precision angle, each step added in double.
a = np.float32(0)
while True:
    x = int(np.float32(64) * np.cos(a, dtype=np.float32))
    y = int(np.float32(64) * np.sin(a, dtype=np.float32))
    x += SIZE if x < 0 else 0
    y += SIZE if y < 0 else 0
    left = SIZE - 1 if x - 1 < 0 else x - 1
    up = SIZE - 1 if y - 1 < 0 else y - 1
    for cx, cy in ((x, y), (left, y), (left, up)):
        write(cx, cy, 8, GREY, WATER, 8)
    a = np.float32(float(a) + 0.01)
    if not 6.2831853 > float(a):
        break
# 3. Stone pillars.
for _ in range(1000):
    x, y = random_cell(r)
    write(x, y, int(r() * 128.0 / 32767), WHITE, GROUND, 2)
# 4. Healing blocks.
for _ in range(100):
    x, y = random_cell(r)
    write(x, y, 28, WHITE, GROUND, 12)
# 5. Keys.
for _ in range(10):
    x, y = random_cell(r)
    write(x, y, 34, WHITE, KEY, 17)
# 6. Potions: height and kind first, then the draw for the potion's kind.
for _ in range(100):
    x, y = random_cell(r)
    i = y * SIZE + x
    height[i], kind[i] = 33, POTION
    k = min(3, int(np.float32(r() * 4.0 / 32767)))
    tint[i], look[i] = POTION_TINTS[k], 13 + k
# 7. Fire fields, clipped at the right and bottom, never beside water.
for _ in range(100):
    c0 = r() & 255
    r0 = r() & 255
    for y in range(r0, r0 + 10):
        for x in range(c0, c0 + 10):
            if x > 255 or y > 255:
                continue
            if is_water(x, y) or is_water(x - 1, y) or is_water(x + 1, y) or is_water(x, y - 1) or is_water(x, y + 1):
                continue
            write(x, y, int(np.float32(8.0 + r() * 8.0 / 32767)), WHITE, FIRE, 4)
# 8. The border wall and the two canals, turn about.
for i in range(SIZE):
    for x, y in ((0, i), (255, i), (i, 0), (i, 255)):
        write(x, y, 64, MAGENTA, GROUND, 2)
    write(125, i, 18, WHITE, GROUND, 2)
    for x in (126, 127, 128):
        write(x, i, 8, GREY, WATER, 8)
    write(129, i, 18, WHITE, GROUND, 2)
    write(i, 125, 18, WHITE, GROUND, 2)
    for y in (126, 127, 128):
        write(i, y, 8, GREY, WATER, 8)
    write(i, 129, 18, WHITE, GROUND, 2)
# 9. Exit boxes.
for _ in range(10):
    x, y = random_cell(r)
    write(x, y, 32, WHITE, EXIT, 18)

digest = 0xCBF29CE484222325
for layer in (height, tint, kind, look):
    for value in layer:
        for byte in (value & 0xFFFFFFFF).to_bytes(4, "little"):
            digest = ((digest ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
print("keys", kind.count(KEY))
print("exits", kind.count(EXIT))
print("exit cells", len({i for i, k in enumerate(kind) if k == EXIT}))
print("potions", kind.count(POTION))
print("water", kind.count(WATER))
print("digest 0x%016x" % digest)
print("draws after", r.state)
