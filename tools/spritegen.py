#!/usr/bin/env python3
"""Writes the game's UI sprites to content/resources/Sprites/NAME.png in one style: bright
rounded shapes, soft vertical gradients, a darker rim at the bottom, a light gloss at the top, a
soft drop shadow, white glyphs with a thin dark outline. Pure Python (no packages needed).
Run from anywhere: python3 tools/spritegen.py [--out DIR] [NAME ...]   (no names: every sprite)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from sprites import glyphs, png  # noqa: E402
from sprites.raster import (Image, Shape, circle, ellipse, hex_color, polygon, rotated_rect, rounded_polygon, rounded_rect, segment, solid, star,  # noqa: E402
                            union, vgradient)

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "resources", "Sprites")

# The palette: every sprite takes its colours from here. Each tone is (top, base, rim):
# the face's gradient runs from top to base, the lip under it is rim.
C = hex_color
TONES = {
    "green": (C("#9bf06a"), C("#46bf2c"), C("#2a8417")),
    "blue": (C("#74ccff"), C("#2d8bf0"), C("#1a55b0")),
    "orange": (C("#ffd05e"), C("#ff9820"), C("#c4600b")),
    "red": (C("#ff8a92"), C("#f03c4e"), C("#a51d2f")),
    "grey": (C("#dfe4ea"), C("#a7b0bd"), C("#737c89")),
    "cream": (C("#fffdf6"), C("#f8e9cd"), C("#d4ae7c")),
    "navy": (C("#3a5fa8", 0.9), C("#1c3468", 0.9), C("#0d1b3f", 0.92)),
    "gold": (C("#fff1a0"), C("#ffc21c"), C("#c27d0c")),
    "wood": (C("#d9925a"), C("#a85a2c"), C("#6e3515")),
    "purple": (C("#d59bff"), C("#9b4de8"), C("#6225a8")),
}
INK = C("#1b2440")          # outlines and glyph shadows
WHITE = C("#ffffff")
GLYPH_LOW = C("#e3ecf8")    # the bottom of a glyph's gradient
SHADOW = (0.05, 0.07, 0.15, 0.32)
GLOSS_TOP = (1, 1, 1, 0.55)
GLOSS_LOW = (1, 1, 1, 0.06)

# Frames return the border (left, bottom, right, top, in sprite pixels) that sliced drawing
# keeps unstretched; it is written beside the picture as NAME.json.


def rgba(color, alpha):
    return (color[0], color[1], color[2], alpha)


def body(img, x0, y0, x1, y1, radius, tone, lip=10, gloss=True, shadow=True, outline=True):
    """A rounded block lit from above: shadow, rim, face gradient, gloss, thin dark outline."""
    top, base, rim = tone
    outer = rounded_rect(x0, y0, x1, y1, radius)
    if shadow:
        img.fill(outer.moved(0, 4).grow(1), solid(SHADOW), soft=4)
    img.fill(outer, vgradient(y0, y1, rgba(rim, rim[3]), rim))
    face = rounded_rect(x0 + 2, y0 + 2, x1 - 2, y1 - lip, radius - 2)
    img.fill(face, vgradient(y0, y1 - lip, top, base))
    if gloss:
        h = (y1 - lip - y0) * 0.45
        band = rounded_rect(x0 + 7, y0 + 5, x1 - 7, y0 + 5 + h, max(radius - 7, 4))
        img.fill(band, vgradient(y0 + 5, y0 + 5 + h, GLOSS_TOP, GLOSS_LOW), clip=face)
    if outline:
        img.fill(outer.outline(2.5), solid(rgba(INK, 0.28 * rim[3])))


def round_body(img, cx, cy, r, tone, lip=10):
    top, base, rim = tone
    outer = circle(cx, cy, r)
    img.fill(outer.moved(0, 4).grow(1), solid(SHADOW), soft=4)
    img.fill(outer, solid(rim))
    face = circle(cx, cy - lip / 2, r - lip / 2 - 1)
    img.fill(face, vgradient(cy - r, cy + r - lip, top, base))
    gloss = rounded_rect(cx - r * 0.62, cy - r * 0.86, cx + r * 0.62, cy - r * 0.12, r * 0.4)
    img.fill(gloss, vgradient(cy - r * 0.86, cy - r * 0.12, GLOSS_TOP, GLOSS_LOW), clip=face)
    img.fill(outer.outline(2.5), solid(rgba(INK, 0.28)))


def glyph(img, shape, low=GLYPH_LOW, ink_alpha=0.5):
    """A white glyph with a soft shadow and a thin dark outline, so it reads on any base."""
    img.fill(shape.grow(3).moved(0, 4), solid(rgba(INK, 0.35)), soft=2.5)
    img.fill(shape.grow(3), solid(rgba(INK, ink_alpha)))
    x0, y0, x1, y1 = shape.box
    img.fill(shape, vgradient(y0, y1, WHITE, low))


def scaled(shape_fn, k, dx=0, dy=0):
    """A glyph drawn for 128 px, scaled by k and moved: for glyphs inside bigger pictures."""
    s = shape_fn()
    f = s.sdf
    x0, y0, x1, y1 = s.box
    return Shape(lambda x, y: f((x - dx) / k, (y - dy) / k) * k, (x0 * k + dx, y0 * k + dy, x1 * k + dx, y1 * k + dy))


# ---- frames ----------------------------------------------------------------------------

def frame_button(tone):
    def make():
        img = Image(128, 128)
        body(img, 6, 4, 122, 118, 36, TONES[tone], lip=11)
        return img, (44, 52, 44, 44)
    return make


def panel():
    img = Image(128, 128)
    body(img, 6, 4, 122, 118, 40, TONES["cream"], lip=8, gloss=False)
    # A faint inner line gives the card a printed edge.
    top, base, rim = TONES["cream"]
    img.fill(rounded_rect(14, 12, 114, 104, 32).outline(2), solid(rgba(rim, 0.35)))
    return img, (48, 52, 48, 48)


def panel_dark():
    img = Image(128, 128)
    body(img, 6, 4, 122, 118, 40, TONES["navy"], lip=6, gloss=False)
    img.fill(rounded_rect(9, 7, 119, 60, 36), vgradient(7, 60, (1, 1, 1, 0.16), (1, 1, 1, 0.0)), clip=rounded_rect(8, 6, 120, 112, 38))
    return img, (48, 52, 48, 48)


def header():
    img = Image(256, 112)
    top, base, rim = TONES["red"]
    fold = rgba(rim, 1)
    # Tails behind the band, with a notch, and the fold that ties them to it.
    for sign in (-1, 1):
        cx = 128 + sign * 118
        inner = 128 + sign * 86
        tail = polygon([(inner, 30), (cx + sign * 10, 30), (cx - sign * 8, 60), (cx + sign * 10, 92), (inner, 92)])
        img.fill(tail.moved(0, 4), solid(SHADOW), soft=3)
        img.fill(tail, vgradient(30, 92, base, rim))
        img.fill(tail.outline(2.5), solid(rgba(INK, 0.28)))
        knot = polygon([(128 + sign * 86, 80), (128 + sign * 100, 92), (128 + sign * 86, 92)])
        img.fill(knot, solid(rgba(INK, 0.55)))
        img.fill(knot, solid(fold), opacity=0.6)
    body(img, 30, 8, 226, 84, 20, TONES["red"], lip=10)
    return img, (72, 40, 72, 36)


def slider_track():
    img = Image(128, 48)
    outer = rounded_rect(4, 8, 124, 40, 16)
    img.fill(outer.moved(0, 2), solid((1, 1, 1, 0.35)), soft=1)
    img.fill(outer, vgradient(8, 40, C("#0d1b3f", 0.85), C("#2a4170", 0.85)))
    img.fill(outer.outline(2), solid(rgba(INK, 0.45)))
    return img, (24, 20, 24, 20)


def slider_fill():
    img = Image(128, 48)
    top, base, rim = TONES["green"]
    outer = rounded_rect(4, 8, 124, 40, 16)
    img.fill(outer, solid(rim))
    face = rounded_rect(5, 9, 123, 36, 14)
    img.fill(face, vgradient(9, 36, top, base))
    img.fill(rounded_rect(12, 11, 116, 20, 5), vgradient(11, 20, GLOSS_TOP, GLOSS_LOW), clip=face)
    img.fill(outer.outline(2), solid(rgba(INK, 0.3)))
    return img, (24, 20, 24, 20)


def slider_handle():
    img = Image(96, 96)
    round_body(img, 48, 44, 38, TONES["cream"], lip=8)
    img.fill(circle(48, 40, 12), vgradient(28, 52, rgba(TONES["blue"][1], 1), rgba(TONES["blue"][2], 1)))
    return img, None


def dim():
    img = Image(4, 4)
    img.fill(rounded_rect(-8, -8, 12, 12, 0), solid((0.02, 0.03, 0.08, 0.62)))
    return img, None


def round_button(tone):
    def make():
        img = Image(160, 160)
        round_body(img, 80, 76, 70, TONES[tone], lip=12)
        return img, None
    return make


# ---- icons -----------------------------------------------------------------------------

def icon(shape_fn):
    def make():
        img = Image(128, 128)
        glyph(img, shape_fn())
        return img, None
    return make


# ---- pictures --------------------------------------------------------------------------

def coin_face(img, cx, cy, r, shadow=True):
    top, base, rim = TONES["gold"]
    outer = circle(cx, cy, r)
    if shadow:
        img.fill(outer.moved(0, r * 0.08).grow(1), solid(SHADOW), soft=max(2, r * 0.06))
    img.fill(outer, vgradient(cy - r, cy + r, rgba(base, 1), rim))
    face = circle(cx, cy - r * 0.04, r * 0.86)
    img.fill(face, vgradient(cy - r, cy + r, top, base))
    img.fill(circle(cx, cy - r * 0.04, r * 0.68).outline(max(1.5, r * 0.05)), solid(rgba(rim, 0.75)))
    emblem = star(cx, cy + r * 0.02, r * 0.46, r * 0.2).grow(r * 0.03)
    img.fill(emblem.moved(0, r * 0.04), solid(rgba(rim, 0.85)))
    img.fill(emblem, vgradient(cy - r * 0.5, cy + r * 0.5, C("#fffbe0"), top))
    gloss = rounded_rect(cx - r * 0.55, cy - r * 0.8, cx + r * 0.55, cy - r * 0.2, r * 0.3)
    img.fill(gloss, vgradient(cy - r * 0.8, cy - r * 0.2, (1, 1, 1, 0.5), (1, 1, 1, 0)), clip=face)
    img.fill(outer.outline(max(1.5, r * 0.04)), solid(rgba(INK, 0.3)))


def coin():
    img = Image(128, 128)
    coin_face(img, 64, 61, 56)
    return img, None


def heart_shape(cx, cy, size):
    """The classic heart curve as one polygon, `size` pixels across."""
    k = size / 34
    points = []
    for i in range(72):
        t = 2 * math.pi * i / 72
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * k, cy - y * k))
    return polygon(points)


def heart():
    """A life: a glossy red heart, drawn as the coin is, to sit beside it in the HUD."""
    img = Image(128, 128)
    top, base, rim = TONES["red"]
    shape = heart_shape(64, 60, 112)
    img.fill(shape.moved(0, 5).grow(1), solid(SHADOW), soft=4)
    img.fill(shape, vgradient(12, 112, base, rim))
    inner = heart_shape(64, 58, 96)
    img.fill(inner, vgradient(18, 104, top, base))
    gloss = union(circle(42, 40, 13), circle(76, 36, 6))
    img.fill(gloss, vgradient(26, 54, (1, 1, 1, 0.6), (1, 1, 1, 0.1)), clip=inner)
    img.fill(shape.outline(2.5), solid(rgba(INK, 0.3)))
    return img, None


def coin_side(img, cx, cy, rx, ry, thick):
    """One coin lying flat: its edge band, then its top face."""
    top, base, rim = TONES["gold"]
    band = union(rounded_rect(cx - rx, cy, cx + rx, cy + thick, 0), ellipse(cx, cy + thick, rx, ry))
    img.fill(band, vgradient(cy, cy + thick + ry, rgba(base, 1), rim))
    for i in range(1, 4):
        img.fill(segment(cx - rx * (1 - i * 0.25), cy + ry * 0.6, cx - rx * (1 - i * 0.25), cy + thick + ry * 0.6, 2), solid(rgba(rim, 0.5)))
        img.fill(segment(cx + rx * (1 - i * 0.25), cy + ry * 0.6, cx + rx * (1 - i * 0.25), cy + thick + ry * 0.6, 2), solid(rgba(rim, 0.5)))
    img.fill(band.outline(2), solid(rgba(INK, 0.25)))
    face = ellipse(cx, cy, rx, ry)
    img.fill(face, vgradient(cy - ry, cy + ry, top, base))
    img.fill(ellipse(cx, cy, rx * 0.7, ry * 0.7).outline(2.5), solid(rgba(rim, 0.6)))
    img.fill(face.outline(2), solid(rgba(INK, 0.25)))


def coin_stack():
    img = Image(192, 192)
    img.fill(ellipse(96, 166, 86, 18), solid(SHADOW), soft=6)
    for i in range(5):
        coin_side(img, 62, 150 - i * 16, 44, 15, 12)
    for i in range(3):
        coin_side(img, 132, 156 - i * 16, 42, 14, 12)
    coin_face(img, 118, 70, 40)
    return img, None


def treasure():
    img = Image(256, 224)
    wood = TONES["wood"]
    gold = TONES["gold"]
    img.fill(ellipse(128, 200, 116, 18), solid(SHADOW), soft=6)
    # Coins heaped in the open chest, behind the front.
    for x, y, r in [(70, 92, 26), (186, 92, 26), (104, 80, 28), (152, 78, 28), (128, 92, 30)]:
        coin_face(img, x, y, r, shadow=False)
    # The lid, opened backwards, and the box.
    lid = rounded_rect(26, 26, 230, 84, 30)
    img.fill(lid, vgradient(26, 84, wood[1], wood[2]))
    for x in (62, 194):
        img.fill(rounded_rect(x - 12, 26, x + 12, 84, 3), vgradient(26, 84, gold[0], gold[1], gold[2]), clip=lid)
    img.fill(rounded_rect(26, 72, 230, 84, 4), vgradient(72, 84, gold[1], gold[2]), clip=lid)
    img.fill(rounded_rect(34, 30, 222, 46, 8), vgradient(30, 46, (1, 1, 1, 0.25), (1, 1, 1, 0)), clip=lid)
    img.fill(lid.outline(3), solid(rgba(INK, 0.35)))
    coin_face(img, 128, 98, 22, shadow=False)
    box = rounded_rect(24, 100, 232, 196, 16)
    img.fill(box, vgradient(100, 196, wood[0], wood[1], wood[2]))
    for x in (62, 194):
        img.fill(rounded_rect(x - 12, 100, x + 12, 196, 3), vgradient(100, 196, gold[0], gold[1], gold[2]))
        img.fill(rounded_rect(x - 12, 100, x + 12, 196, 3).outline(2), solid(rgba(INK, 0.3)))
    img.fill(rounded_rect(24, 100, 232, 116, 6), vgradient(100, 116, gold[0], gold[2]))
    plate = rounded_rect(106, 112, 150, 162, 10)
    img.fill(plate, vgradient(112, 162, gold[0], gold[1], gold[2]))
    img.fill(plate.outline(2.5), solid(rgba(INK, 0.4)))
    img.fill(union(circle(128, 132, 6), rounded_rect(125, 132, 131, 150, 2)), solid(rgba(INK, 0.7)))
    img.fill(rounded_rect(30, 120, 226, 136, 8), vgradient(120, 136, (1, 1, 1, 0.22), (1, 1, 1, 0)), clip=box)
    img.fill(box.outline(3), solid(rgba(INK, 0.4)))
    return img, None


def gift():
    img = Image(192, 192)
    red = TONES["red"]
    gold = TONES["gold"]
    img.fill(ellipse(96, 178, 80, 12), solid(SHADOW), soft=5)
    # The bow: two loops and a knot.
    for sign in (-1, 1):
        loop = rounded_polygon([(96, 58), (96 + sign * 62, 18), (96 + sign * 70, 58)], 12)
        img.fill(loop, vgradient(18, 60, gold[0], gold[2]))
        img.fill(loop.outline(2.5), solid(rgba(INK, 0.35)))
        img.fill(rounded_polygon([(96 + sign * 20, 48), (96 + sign * 46, 36), (96 + sign * 46, 54)], 4), solid(rgba(gold[2], 0.8)))
    box = rounded_rect(30, 84, 162, 174, 12)
    img.fill(box, vgradient(84, 174, red[0], red[1], red[2]))
    lid = rounded_rect(20, 58, 172, 92, 12)
    img.fill(lid.moved(0, 4), solid(SHADOW), soft=3)
    img.fill(lid, vgradient(58, 92, red[0], red[1]))
    img.fill(rounded_rect(28, 62, 164, 72, 5), vgradient(62, 72, GLOSS_TOP, GLOSS_LOW), clip=lid)
    for shape in (rounded_rect(80, 58, 112, 174, 3),):
        img.fill(shape, vgradient(58, 174, gold[0], gold[1], gold[2]), clip=union(box, lid))
    img.fill(circle(96, 58, 15), vgradient(43, 73, gold[0], gold[2]))
    img.fill(circle(96, 58, 15).outline(2.5), solid(rgba(INK, 0.35)))
    img.fill(box.outline(3), solid(rgba(INK, 0.35)))
    img.fill(lid.outline(3), solid(rgba(INK, 0.35)))
    return img, None


def level_tile(tone, extra=None):
    def make():
        img = Image(160, 160)
        body(img, 8, 6, 152, 150, 34, TONES[tone], lip=12)
        if extra:
            extra(img)
        return img, None
    return make


def tile_lock(img):
    glyph(img, scaled(glyphs.lock, 0.62, 40, 34), ink_alpha=0.4)


def tile_selected(img):
    # A bright ring around the tile marks the current choice.
    img.fill(rounded_rect(3, 1, 157, 156, 38).outline(5), solid(WHITE))
    img.fill(rounded_rect(3, 1, 157, 156, 38).outline(9), solid((1, 1, 1, 0.35)), soft=2)


def tile_completed(img):
    round_body(img, 128, 124, 24, TONES["gold"], lip=5)
    glyph(img, scaled(glyphs.check, 0.3, 109, 104), ink_alpha=0.35)


def page_dot(on):
    def make():
        img = Image(48, 48)
        if on:
            img.fill(circle(24, 24, 18).grow(2), solid(rgba(INK, 0.35)), soft=2)
            img.fill(circle(24, 24, 18), vgradient(6, 42, WHITE, C("#ffe27a")))
            img.fill(circle(24, 24, 18).outline(2.5), solid(rgba(INK, 0.4)))
        else:
            img.fill(circle(24, 24, 13), solid((1, 1, 1, 0.45)))
            img.fill(circle(24, 24, 13).outline(2.5), solid(rgba(INK, 0.35)))
        return img, None
    return make


def badge_new():
    img = Image(160, 80)
    body(img, 6, 6, 154, 74, 30, TONES["red"], lip=8)
    text = "NEW"
    h = 34
    x = 80 - glyphs.word_width(text, h) / 2
    glyph(img, glyphs.word(text, x, 15, h, 9), ink_alpha=0.45)
    return img, None


def coming_soon():
    img = Image(448, 112)
    top, base, rim = TONES["purple"]
    for sign in (-1, 1):
        cx = 224 + sign * 212
        inner = 224 + sign * 180
        tail = polygon([(inner, 30), (cx + sign * 10, 30), (cx - sign * 8, 60), (cx + sign * 10, 92), (inner, 92)])
        img.fill(tail.moved(0, 4), solid(SHADOW), soft=3)
        img.fill(tail, vgradient(30, 92, base, rim))
        img.fill(tail.outline(2.5), solid(rgba(INK, 0.28)))
    body(img, 30, 8, 418, 86, 20, TONES["purple"], lip=10)
    text = "COMING SOON"
    h = 36
    x = 224 - glyphs.word_width(text, h) / 2
    glyph(img, glyphs.word(text, x, 22, h, 8.5), ink_alpha=0.45)
    return img, None


def price_tag():
    img = Image(160, 96)
    body(img, 6, 6, 154, 88, 26, TONES["gold"], lip=8)
    return img, (36, 40, 36, 36)


SPRITES = {
    "Panel": panel,
    "PanelDark": panel_dark,
    "Header": header,
    "ButtonGreen": frame_button("green"),
    "ButtonBlue": frame_button("blue"),
    "ButtonOrange": frame_button("orange"),
    "ButtonRed": frame_button("red"),
    "ButtonGrey": frame_button("grey"),
    "ButtonRound": round_button("blue"),
    "ButtonRoundGreen": round_button("green"),
    "ButtonRoundOrange": round_button("orange"),
    "SliderTrack": slider_track,
    "SliderFill": slider_fill,
    "SliderHandle": slider_handle,
    "Dim": dim,
    **{name: icon(fn) for name, fn in glyphs.ICONS.items()},
    "Coin": coin,
    "Heart": heart,
    "CoinStack": coin_stack,
    "Treasure": treasure,
    "Gift": gift,
    "LevelLocked": level_tile("grey", tile_lock),
    "LevelUnlocked": level_tile("blue"),
    "LevelSelected": level_tile("orange", tile_selected),
    "LevelCompleted": level_tile("green", tile_completed),
    "PageDot": page_dot(False),
    "PageDotOn": page_dot(True),
    "BadgeNew": badge_new,
    "ComingSoon": coming_soon,
    "PriceTag": price_tag,
}


# ---- the menu's duck: a waddle sheet, Duck/Walk0 (standing) then four steps ----------

def duck_frame(step):
    """A yellow duckling facing left; the steps bob it and swing its feet in turn."""
    def make():
        img = Image(128, 112)
        bob = (0, -3, 0, -3)[step - 1] if step else 0
        lean = (-4, 0, 4, 0)[step - 1] if step else 0
        body_c = (C("#fff39a"), C("#ffd83a"), C("#e0a514"))
        orange = (C("#ffb347"), C("#ff8a1e"), C("#c75b0b"))
        img.fill(ellipse(66, 104, 40, 6), solid(SHADOW), soft=4)
        for k, dx in enumerate((lean, -lean)):
            fx = 56 + k * 20 + dx
            foot = rounded_polygon([(fx - 12, 104), (fx + 6, 104), (fx, 94)], 3)
            img.fill(segment(fx, 84 + bob, fx, 98, 4), solid(rgba(orange[2], 1)))
            img.fill(foot, vgradient(94, 104, orange[0], orange[1]))
        body_s = union(ellipse(70, 70 + bob, 38, 24), circle(98, 56 + bob, 14))
        img.fill(body_s.moved(0, 3).grow(1), solid(SHADOW), soft=3)
        img.fill(body_s, vgradient(44 + bob, 96 + bob, body_c[0], body_c[1], body_c[2]))
        head = circle(44, 40 + bob, 22)
        img.fill(head, vgradient(18 + bob, 62 + bob, body_c[0], body_c[1]))
        wing = ellipse(76, 70 + bob + (2 if bob else 0), 18, 11)
        img.fill(wing, vgradient(58 + bob, 82 + bob, body_c[1], body_c[2]))
        beak = rounded_polygon([(26, 38 + bob), (6, 45 + bob), (26, 50 + bob)], 4)
        img.fill(beak, vgradient(38 + bob, 50 + bob, orange[0], orange[1]))
        img.fill(circle(38, 34 + bob, 4.5), solid(rgba(INK, 1)))
        img.fill(circle(36.5, 32.5 + bob, 1.5), solid(WHITE))
        img.fill(circle(46, 46 + bob, 5), solid((1, 0.55, 0.55, 0.45)), soft=2)
        img.fill(union(head, body_s).outline(2.5), solid(rgba(INK, 0.35)))
        return img, None
    return make


SPRITES.update({f"Duck/Walk{step}": duck_frame(step) for step in range(5)})

# ---- day and night -------------------------------------------------------------------------

def sun_glyph():
    rays = [rotated_rect(64 + 46 * math.cos(math.radians(a)), 64 + 46 * math.sin(math.radians(a)), 20, 9, 4, a) for a in range(0, 360, 45)]
    return union(circle(64, 64, 26), *rays)


def moon_glyph():
    return circle(62, 64, 42).minus(circle(84, 50, 36))


def scatter_stars(img, w, h, count, seed, depth, radius, alpha):
    """count stars over the top `depth` of a w x h picture, placed by a seeded sequence; each
    one's radius and alpha are worked out from the sequence's value at its height."""
    for _ in range(count):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        x = seed % w
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        y = (seed % 1000) / 1000 * h * depth
        img.fill(circle(x, y, radius(seed)), solid((1, 1, 0.92, alpha(seed))), soft=0.6)


def sky_picture(top, stars, clouds):
    """A backdrop as tall as a phone screen: a colour wash over the top quarter that fades out
    above the menu's turntable (the 3D scene shows through below it), with seeded stars or soft
    clouds in the wash."""
    w, h = 144, 256
    img = Image(w, h)
    img.fill(rounded_rect(-8, -8, w + 8, h + 8, 0), vgradient(0, h * 0.27, top, rgba(top, 0)))
    scatter_stars(img, w, h, stars, 7, 0.24, lambda s: 0.6 + (s % 7) / 7, lambda s: 0.9)
    for cx, cy, k in clouds:
        blob = union(ellipse(cx, cy, 16 * k, 7 * k), ellipse(cx - 9 * k, cy + 2 * k, 10 * k, 6 * k), ellipse(cx + 10 * k, cy + 2 * k, 11 * k, 6 * k))
        img.fill(blob, solid((1, 1, 1, 0.75)), soft=2.5)
    return img


SPRITES.update({
    "IconSun": icon(sun_glyph),
    "IconMoon": icon(moon_glyph),
    "SkyDay": lambda: (sky_picture((0.62, 0.82, 1.0, 0.55), 0, [(28, 22, 0.9), (118, 50, 0.8)]), None),
    "SkyNight": lambda: (sky_picture((0.03, 0.05, 0.2, 0.9), 40, []), None),
})


def loading_sky(top, low, hill, stars):
    """The loading screen's opaque backdrop, as tall as a phone screen: a sky from top to low
    over two rolling hills; the sky wash and the sun or moon go over it."""
    w, h = 144, 256
    img = Image(w, h)
    img.fill(rounded_rect(-8, -8, w + 8, h + 8, 0), vgradient(0, h * 0.8, top, low))
    scatter_stars(img, w, h, stars, 11, 0.6, lambda s: 0.5 + (s % 5) / 6, lambda s: 0.35 + (s % 3) / 5)
    far = (hill[0] * 0.8 + low[0] * 0.2, hill[1] * 0.8 + low[1] * 0.2, hill[2] * 0.8 + low[2] * 0.2, 1)
    img.fill(ellipse(20, h * 0.97, 110, 44), solid(far), soft=1)
    img.fill(ellipse(124, h * 1.02, 120, 46), solid(hill), soft=1)
    return img


SPRITES.update({
    "LoadingDay": lambda: (loading_sky((0.12, 0.34, 0.76, 1), (0.36, 0.6, 0.92, 1), (0.24, 0.56, 0.24, 1), 0), None),
    "LoadingNight": lambda: (loading_sky((0.02, 0.03, 0.14, 1), (0.08, 0.11, 0.3, 1), (0.04, 0.08, 0.14, 1), 70), None),
})


# A silent sound channel's button: the round base in grey.
SPRITES["ButtonRoundGrey"] = round_button("grey")


def main(args):
    out = OUT
    if args[:1] == ["--out"] and len(args) > 1:
        out, args = args[1], args[2:]
    os.makedirs(out, exist_ok=True)
    for name in args or SPRITES:
        if name not in SPRITES:
            sys.exit(f"spritegen: no sprite named '{name}'")
        img, border = SPRITES[name]()
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        png.write(os.path.join(out, name + ".png"), img)
        sidecar = os.path.join(out, name + ".json")
        if border:
            with open(sidecar, "w") as f:
                json.dump({"kind": "sprite", "border": list(border)}, f)
                f.write("\n")
        elif os.path.exists(sidecar):
            os.remove(sidecar)


if __name__ == "__main__":
    main(sys.argv[1:])
