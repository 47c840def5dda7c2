# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The three full-screen cards, 320x200: the title card (logo, story, how to play and
the heading of the controls), the death card and the victory card. The title card names
no key: the game draws its controls under the heading from the keys in force, and its
"Press any key to begin", in its own font. Small text uses Ostravel's own pixel
font (tools/pixelfont.py) so it stays sharp; the logo is Lato Heavy rendered large and
cut to hard pixels, then coloured from the palette."""

import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

import pixelfont
from artlib import hash2, new_image, rgba

FONT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "fonts", "Lato-Heavy.ttf")
W, H = 320, 200

# --- Text ------------------------------------------------------------------------

TITLE_TEXT = [
    # (y, text, scale) -- "{name}" switches to a palette colour, "{}" back to the default.
    (54, "The alchemist turns earth into stone, fire and water.", 1),
    (63, "But every element he wakes lets demons into the world.", 1),
    (75, "{gold2}HOW TO PLAY", 1),
    (85, "Collect every {gold3}key{}, then step onto an {p5}exit box{}.", 1),
    (94, "Potions give spells: {r4}red{} fire, {b4}blue{} water, {g6}white{} stone.", 1),
    (103, "Demons die in fire or in water; both hurt you too.", 1),
    # The game draws the controls from y 126 down, and "Press any key to begin".
    (115, "{gold2}CONTROLS", 1),
]

DEATH_LINES = ["Death is not the end.", "Every fire dies down", "and burns anew."]
VICTORY_LINES = [("You made it!", 32), ("The demons are sealed away.", 20), ("Well done, alchemist.", 20)]


def parse_markup(text, default):
    """Splits "{colour}text" markup into [(colour, text)]."""
    parts = []
    colour = default
    while text:
        if text.startswith("{"):
            end = text.index("}")
            name = text[1:end]
            colour = name or default
            text = text[end + 1:]
            continue
        nxt = text.find("{")
        chunk = text if nxt < 0 else text[:nxt]
        parts.append((colour, chunk))
        text = "" if nxt < 0 else text[nxt:]
    return parts


def markup_width(text, scale=1):
    plain = "".join(chunk for _, chunk in parse_markup(text, "g5"))
    return pixelfont.text_width(plain, scale)


def draw_text(img, x, y, text, default="g5", scale=1, shadow="ink"):
    """Draws pixel-font text with colour markup; a one-pixel drop shadow keeps it
    readable on any background."""
    for colour, chunk in parse_markup(text, default):
        if not chunk:
            continue
        mask = pixelfont.text_mask(chunk, scale)
        if shadow:
            img.paste(rgba(shadow), (x + scale, y + scale), mask)
        img.paste(rgba(colour), (x, y), mask)
        x += mask.width + pixelfont.SPACING * scale
    return x


def centred(img, y, text, default="g5", scale=1):
    draw_text(img, (W - markup_width(text, scale)) // 2, y, text, default, scale)


# --- Backgrounds -----------------------------------------------------------------

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dithered_gradient(img, top_colour, bottom_colour, y0, y1):
    """Fills rows y0..y1 blending two palette colours with an ordered dither, so the
    gradient stays within the palette and crisp."""
    px = img.load()
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        for x in range(W):
            threshold = (BAYER[y % 4][x % 4] + 0.5) / 16
            px[x, y] = rgba(bottom_colour if t > threshold else top_colour)


def border(img, colour, corner):
    d = ImageDraw.Draw(img)
    d.rectangle((3, 3, W - 4, H - 4), outline=rgba(colour))
    for cx, cy in ((3, 3), (W - 4, 3), (3, H - 4), (W - 4, H - 4)):
        d.polygon([(cx - 3, cy), (cx, cy - 3), (cx + 3, cy), (cx, cy + 3)], fill=rgba(corner))


# --- Logo ------------------------------------------------------------------------

def logo(text="Ostravel", size=44):
    """The word in Lato Heavy, cut to hard pixels, filled with a gold ramp, with an ink
    outline and a dark red drop shadow."""
    font = ImageFont.truetype(FONT, size)
    left, top, right, bottom = font.getbbox(text)
    mask = Image.new("L", (right - left + 8, bottom - top + 8), 0)
    ImageDraw.Draw(mask).text((4 - left, 4 - top), text, font=font, fill=255)
    mask = mask.point(lambda v: 255 if v >= 128 else 0)
    w, h = mask.size
    out = new_image(w + 4, h + 4)
    grown = mask.filter(ImageFilter.MaxFilter(3))
    shadow = Image.new("L", out.size, 0)
    shadow.paste(grown, (3, 3))
    out.paste(rgba("r1"), (0, 0), shadow)
    outline = Image.new("L", out.size, 0)
    outline.paste(grown, (1, 1))
    out.paste(rgba("ink"), (0, 0), outline)
    fill = new_image(w, h)
    fpx = fill.load()
    mpx = mask.load()
    ys = [y for y in range(h) for x in range(w) if mpx[x, y]]
    y_top, y_bottom = min(ys), max(ys)
    ramp_names = ["gold3", "gold3", "gold2", "gold2", "gold1", "gold0"]
    for y in range(h):
        t = (y - y_top) / max(1, y_bottom - y_top)
        for x in range(w):
            if mpx[x, y]:
                i = min(len(ramp_names) - 1, int(t * len(ramp_names)))
                # A bright rim where the glyph's top edge is.
                if y > 0 and not mpx[x, y - 1]:
                    fpx[x, y] = rgba("y2")
                else:
                    fpx[x, y] = rgba(ramp_names[i])
    out.alpha_composite(fill, (1, 1))
    return out


# --- Cards -----------------------------------------------------------------------

def title_card(sprites):
    img = Image.new("RGBA", (W, H), rgba("ink"))
    dithered_gradient(img, "ink", "p1", 0, 60)
    dithered_gradient(img, "p1", "night", 60, 120)
    dithered_gradient(img, "night", "ink", 120, H)
    # A few faint stars in the sky behind the logo.
    px = img.load()
    for i in range(60):
        x = int(hash2(i, 1, 7) * W)
        y = int(hash2(i, 2, 7) * 50)
        px[x, y] = rgba("p4" if i % 3 else "p5")
    border(img, "p2", "gold1")
    mark = logo()
    img.alpha_composite(mark, ((W - mark.width) // 2, 4))
    # The hero faces the demons across the logo.
    hero = sprites[133].resize((48, 48), Image.NEAREST)
    img.alpha_composite(hero, (18, 6))
    for n, rid in enumerate((152, 157, 162)):
        demon = sprites[rid].resize((24, 24), Image.NEAREST)
        img.alpha_composite(demon, (244 + n * 22, 6 + (n % 2) * 20))
    for y, text, scale in TITLE_TEXT:
        centred(img, y, text, "g5", scale)
    return img


def glowing_lines(lines, core, inner, outer, halo, gap=6):
    """Lettering with a crisp glow: the letters in `core` over rings of `inner`, `outer`
    and a dithered `halo`, all on a black panel that fades out through a dither, with a
    transparent surround so the card can turn over the last picture of the game."""
    img = new_image(W, H)
    masks = [hard_text(text, size) for text, size in lines]
    total = sum(m.height for m in masks) + gap * (len(masks) - 1)
    y = (H - total) // 2
    letters = Image.new("L", (W, H), 0)
    for m in masks:
        letters.paste(m, ((W - m.width) // 2, y))
        y += m.height + gap
    ring1 = letters.filter(ImageFilter.MaxFilter(3))
    ring2 = ring1.filter(ImageFilter.MaxFilter(3))
    ring3 = ring2.filter(ImageFilter.MaxFilter(5))
    panel = ring3.filter(ImageFilter.MaxFilter(9)).filter(ImageFilter.MaxFilter(9))
    edge = ImageChops.subtract(panel.filter(ImageFilter.MaxFilter(9)), panel)
    px = img.load()
    p_panel, p_edge, p3, p2, p1, pl = (x.load() for x in (panel, edge, ring3, ring2, ring1, letters))
    for yy in range(H):
        for xx in range(W):
            checker = BAYER[yy % 4][xx % 4]
            if pl[xx, yy]:
                # Letters: a bright top edge over the core colour.
                px[xx, yy] = rgba(core[0] if yy > 0 and not pl[xx, yy - 1] else core[1])
            elif p1[xx, yy]:
                px[xx, yy] = rgba(inner)
            elif p2[xx, yy]:
                px[xx, yy] = rgba(outer) if checker < 10 else rgba(halo)
            elif p3[xx, yy]:
                px[xx, yy] = rgba(halo) if checker < 5 else (0, 0, 0, 255)
            elif p_panel[xx, yy]:
                px[xx, yy] = (0, 0, 0, 255)
            elif p_edge[xx, yy] and checker < 8:
                px[xx, yy] = (0, 0, 0, 255)
    return img


def hard_text(text, size):
    """A line of Lato Heavy cut to hard pixels (mode 'L', 255 = ink)."""
    font = ImageFont.truetype(FONT, size)
    left, top, right, bottom = font.getbbox(text)
    mask = Image.new("L", (right - left + 2, bottom - top + 2), 0)
    ImageDraw.Draw(mask).text((1 - left, 1 - top), text, font=font, fill=255)
    return mask.point(lambda v: 255 if v >= 120 else 0)


def death_card():
    return glowing_lines([(t, 22) for t in DEATH_LINES], ("o2", "o1"), "r2", "r3", "r1", gap=10)


def victory_card():
    return glowing_lines(VICTORY_LINES, ("y2", "gold3"), "gold0", "gold2", "gold0", gap=10)


def card_images(sprites):
    return {116: title_card(sprites), 124: death_card(), 125: victory_card()}
