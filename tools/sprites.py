# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The character-grid sprites of Ostravel: the hero's four poses, the potion flask, the
key and the HUD icons. Each grid is 24 (or 16) characters wide; a letter names a
palette colour through the key below each group, '.' is transparent. The dark outline
is not drawn in the grids: `outlined` adds it around every figure."""

from artlib import parse_grid, rgba

# Hero: robe verdigris green (L light, P mid, p shadow), gold trim (y, Y), skin (s, S),
# beard (w, W), eyes (e), belt (b), boots (B), wand (n, N), glowing tip (*, +). The
# green keeps him apart from every demon (purple, orange-red, dark red and black).
HERO_KEY = {
    "L": "v4", "P": "v3", "p": "v2", "d": "v1", "y": "gold2", "Y": "gold3", "s": "s2", "S": "s1",
    "w": "g6", "W": "g4", "e": "ink", "b": "e1", "B": "e0", "n": "e3", "N": "e2", "*": "y2", "+": "c2",
    "o": "gold1",
}

HERO_FRONT = [
    "........................",
    "...........LP...........",
    "...........LPp..........",
    "..........LLPp..........",
    "..........LPPp..........",
    ".........LPPPPp.........",
    ".........oyYYyo.........",
    ".......LLPPPPPPpp.......",
    "......LPPPPPPPPPPp......",
    "........SSSSSSSS........",
    "........SsesseSS........",
    "........wsSssSsw........",
    ".......LwwwwwwwwP.......",
    "......LPwwwWwwwwPp......",
    "......LPPwwWwwwPPp......",
    ".....sLPPPwWwwPPPps.....",
    ".....SbbbbbbYbbbbbS.....",
    "......LPPPPPyPPPPp......",
    "......LPPPPPyPPPPpp.....",
    ".....LPPPPPPyPPPPPp.....",
    ".....LLPPPPPyPPPPpp.....",
    ".......BBB....BBB.......",
    "........................",
    "........................",
]

HERO_BACK = [
    "........................",
    "...........LP...........",
    "...........LPp..........",
    "..........LLPp..........",
    "..........LPPp..........",
    ".........LPPPPp.........",
    ".........oyYYyo.........",
    ".......LLPPPPPPpp.......",
    "......LPPPPPPPPPPp......",
    "........WwwwwwwW........",
    "........WwwwwwwW........",
    "........WWwwwwWW........",
    ".......LPPPPPPPPp.......",
    "......LPPPPPPPPbPp......",
    "......LPPPPPPPbPPp......",
    ".....sLPPPPPPbPPPps.....",
    ".....SLPPPPPbPPPPpS.....",
    "......LPPPPbnnnPPp......",
    "......LPPPPnNNnPPpp.....",
    ".....LPPPPPPPPPPPPp.....",
    ".....LLPPPPPPPPPPpp.....",
    ".......BBB....BBB.......",
    "........................",
    "........................",
]

HERO_RIGHT = [
    "........................",
    "..........LP............",
    "..........LPp...........",
    ".........LLPp...........",
    ".........LPPp...........",
    "........LPPPPp..........",
    "........oyYYyo..........",
    "......LLPPPPPPPpp.......",
    ".......pPPPPPPPPPp......",
    ".........pSSSSSS.....+..",
    ".........pSssseS....+*+.",
    ".........pSsssssss...n+.",
    "........LpwwwwwwW...n...",
    "........LPpwwWwwW..n....",
    ".......LPPPpwwWLPsn.....",
    ".......LPPPPPpLPPss.....",
    ".......SbbbbbYbb........",
    ".......LPPPPPPPp........",
    "......LPPPPPPPPp........",
    "......LPPPPPPPPPp.......",
    "......LLPPPPPPPPp.......",
    ".......BBB..BBBB........",
    "........................",
    "........................",
]

# Potion flask, grey so the world's tint colours it: cork (c, C), glass (g, G, h
# highlight), liquid (l, L) bright so red, blue, white and magenta all read.
POTION_KEY = {"c": "e3", "C": "e2", "g": "g3", "G": "g2", "h": "white", "l": "g6", "L": "g5", "m": "g4"}

POTION = [
    "........................",
    "........................",
    "........................",
    "..........cccc..........",
    "..........cCCc..........",
    "..........gGGg..........",
    "..........ghGg..........",
    "..........ghGg..........",
    ".........gghGgg.........",
    "........gghGGGgg........",
    ".......ghGGGGGGGg.......",
    ".......hlllllllLg.......",
    "......ghlllllllLLg......",
    "......ghllllllLLLg......",
    "......gllllllLLLLg......",
    "......gLlllllLLLmg......",
    ".......LLllLLLLmg.......",
    ".......gmLLLLLmmg.......",
    "........ggmmmmgg........",
    "..........gggg..........",
    "........................",
    "........................",
    "........................",
    "........................",
]

# Golden key lying on its pedestal: gold (o shadow, y, Y highlight, w glint).
KEY_KEY = {"o": "gold0", "y": "gold1", "Y": "gold2", "w": "gold3", "k": "ink"}

KEY = [
    "........................",
    "........................",
    "........................",
    "........................",
    "........................",
    "......yYYy..............",
    ".....yYwwYy.............",
    "....yYo..oYy............",
    "....yY....Yy............",
    "....yY....Yo............",
    "....oYo..oYo............",
    ".....oYYYYYo............",
    "......ooyYYwy...........",
    "..........oYwy..........",
    "...........oYwy.........",
    "............oYwy........",
    ".............oYwy.......",
    "............yyoYwy......",
    "............oYyoYwo.....",
    ".............oo.oYo.....",
    "..................o.....",
    "........................",
    "........................",
    "........................",
]

# HUD icons, 16x16.
ICON_KEY = {
    "a": "b2", "b": "b3", "c": "b4", "d": "b5", "w": "white",
    "r": "r3", "o": "o1", "O": "o2", "y": "y1", "Y": "y2", "R": "r2",
    "1": "g2", "2": "g3", "3": "g4", "4": "g5", "5": "g6",
    "g": "gold1", "G": "gold2", "h": "gold3", "q": "gold0",
}

ICON_WATER = [
    "................",
    ".......c........",
    "......cc........",
    "......cbb.......",
    ".....cbbb.......",
    ".....dbbbb......",
    "....cdbbbba.....",
    "....dbbbbba.....",
    "...cdbbbbbba....",
    "...dwbbbbbba....",
    "...dwbbbbbba....",
    "...cdbbbbbaa....",
    "....cbbbbaa.....",
    ".....abbaa......",
    "......aaa.......",
    "................",
]

ICON_FIRE = [
    "................",
    ".......r........",
    "......rr....r...",
    "......ror...r...",
    ".....roor..ror..",
    "..r..rooor.ror..",
    "..rr.roOor.roor.",
    "..ror.rOOorrOor.",
    ".roorroOyOorOor.",
    ".rOoooOyyOoOOor.",
    ".rOOooOyyyOOor..",
    "..rOOOyyYyyOor..",
    "..rOOyyYYYyOor..",
    "...rOOyYYyOOr...",
    "....RrrrrrrR....",
    "................",
]

ICON_STONE = [
    "................",
    "................",
    "......4444......",
    "....44555443....",
    "...4455443333...",
    "..344444433332..",
    "..3444443333322.",
    ".34443333333222.",
    ".33333333322221.",
    ".3333333222221..",
    ".233332222211...",
    "..2222222111....",
    "...111111.......",
    "................",
    "................",
    "................",
]

ICON_KEY_16 = [
    "................",
    "................",
    "..GGGG..........",
    ".GhhhhG.........",
    ".Gh..hG.........",
    ".Gh..hG.........",
    ".qG..Gq.........",
    "..qGGGqGGGGGGG..",
    "...qqqGhhhhhhG..",
    "........qGq.qG..",
    "........qGq.qGq.",
    ".........q...q..",
    "................",
    "................",
    "................",
    "................",
]


def outlined(img, colour=None):
    """Adds a one-pixel outline of ink round every opaque figure (4-neighbourhood)."""
    colour = colour or rgba("ink")
    w, h = img.size
    src = img.load()
    out = img.copy()
    dst = out.load()
    for y in range(h):
        for x in range(w):
            if src[x, y][3] != 0:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and src[nx, ny][3] != 0 and src[nx, ny][:3] != colour[:3]:
                    dst[x, y] = colour
                    break
    return out


def grid(rows, key, width=24):
    for i, row in enumerate(rows):
        if len(row) != width:
            raise ValueError(f"row {i} is {len(row)} wide, not {width}: {row!r}")
    return parse_grid(rows, key)


def hero_images():
    from PIL import ImageOps

    front = outlined(grid(HERO_FRONT, HERO_KEY))
    back = outlined(grid(HERO_BACK, HERO_KEY))
    right = outlined(grid(HERO_RIGHT, HERO_KEY))
    left = ImageOps.mirror(right)
    return {117: front, 131: back, 132: left, 133: right}


def item_images():
    return {148: outlined(grid(POTION, POTION_KEY)), 149: outlined(grid(KEY, KEY_KEY))}


def icon_images():
    return {
        143: outlined(grid(ICON_WATER, ICON_KEY, 16)),
        144: outlined(grid(ICON_FIRE, ICON_KEY, 16)),
        145: outlined(grid(ICON_STONE, ICON_KEY, 16)),
        150: outlined(grid(ICON_KEY_16, ICON_KEY, 16)),
    }
