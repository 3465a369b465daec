"""The icon glyphs as shapes on a 128 x 128 grid (y down), bold enough to read at 64 px, and a
stroke alphabet for the few words drawn into sprites ("NEW", "COMING SOON")."""
import math

from sprites.raster import (arc, circle, ellipse, polygon, polyline, rotated_rect, rounded_polygon, rounded_rect, segment, star,
                            union)

W = 17  # stroke width of line glyphs


def play():
    return rounded_polygon([(42, 26), (42, 102), (104, 64)], 7)


def pause():
    return union(rounded_rect(34, 28, 56, 100, 7), rounded_rect(72, 28, 94, 100, 7))


def close():
    return union(segment(36, 36, 92, 92, W + 2), segment(92, 36, 36, 92, W + 2))


def check():
    return polyline([(30, 66), (54, 90), (98, 40)], W + 2)


def arrow_left():
    return polyline([(78, 28), (44, 64), (78, 100)], W + 3)


def arrow_right():
    return polyline([(50, 28), (84, 64), (50, 100)], W + 3)


def back():
    # A U-turn: the way back.
    return union(polyline([(50, 30), (26, 52), (50, 74)], W), arc(70, 74, 22, W, 270, 90 + 1e-3), segment(30, 52, 70, 52, W),
                 segment(70, 96, 56, 96, W))


def home():
    roof = rounded_polygon([(64, 16), (114, 62), (14, 62)], 5)
    walls = rounded_rect(30, 54, 98, 108, 6)
    door = rounded_rect(54, 76, 74, 110, 4)
    return union(roof, walls).minus(door)


def restart():
    # Clockwise round arrow, its head at the top pointing along the way round.
    cx, cy, r, end = 64, 66, 34, 290
    ring = arc(cx, cy, r, W, 30, end)
    a = math.radians(end)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)
    nx, ny = math.cos(a), math.sin(a)
    head = rounded_polygon([(px + tx * 22, py + ty * 22), (px - tx * 4 + nx * 22, py - ty * 4 + ny * 22),
                            (px - tx * 4 - nx * 22, py - ty * 4 - ny * 22)], 3)
    return union(ring, head)


def settings():
    teeth = [rotated_rect(64, 64, 22, 100, 5, i * 45) for i in range(4)]
    return union(circle(64, 64, 36), *teeth).minus(circle(64, 64, 15))


def share():
    a, b, c = (88, 32), (38, 64), (88, 96)
    return union(segment(*a, *b, 10), segment(*b, *c, 10), circle(*a, 15), circle(*b, 15), circle(*c, 15))


def rounded_star():
    return star(64, 68, 48, 21).grow(4)


def privacy():
    shield = rounded_polygon([(64, 14), (106, 28), (102, 70), (64, 114), (26, 70), (22, 28)], 6)
    tick = polyline([(46, 62), (60, 76), (84, 48)], 11)
    return shield.minus(tick)


def quit():
    return union(arc(64, 68, 36, W, -55, 235), segment(64, 18, 64, 62, W))


def shop():
    bag = rounded_polygon([(24, 46), (104, 46), (98, 110), (30, 110)], 7)
    handle = arc(64, 48, 20, 10, 180, 360)
    holes = union(circle(46, 62, 5), circle(82, 62, 5))
    return union(bag.minus(holes), handle)


def levels():
    tiles = [rounded_rect(x, y, x + 36, y + 36, 9) for x in (22, 70) for y in (22, 70)]
    return union(*tiles)


def note():
    heads = union(rotated_rect(40, 96, 30, 22, 11, -20), rotated_rect(92, 84, 30, 22, 11, -20))
    stems = union(segment(52, 92, 52, 34, 9), segment(104, 80, 104, 22, 9))
    beam = rounded_polygon([(48, 28), (108, 14), (108, 34), (48, 48)], 3)
    return union(heads, stems, beam)


def slash():
    return segment(24, 24, 104, 104, 11)


def crossed(shape):
    # The slash cuts a gap into the glyph so the two read apart.
    return union(shape.minus(slash().grow(6)), slash())


def music_on():
    return note()


def music_off():
    return crossed(note())


def speaker():
    return rounded_polygon([(16, 48), (36, 48), (62, 24), (62, 104), (36, 80), (16, 80)], 4)


def sfx_on():
    return union(speaker(), arc(66, 64, 18, 9, -45, 45), arc(66, 64, 34, 9, -50, 50))


def sfx_off():
    return union(speaker(), segment(78, 46, 110, 82, 12), segment(110, 46, 78, 82, 12))


def video():
    body = rounded_rect(14, 36, 86, 94, 12)
    lens = rounded_polygon([(82, 64), (114, 40), (114, 88)], 4)
    play_cut = polygon([(40, 50), (40, 80), (64, 65)])
    return union(body.minus(play_cut), lens)


def lock():
    body = rounded_rect(26, 56, 102, 112, 12)
    shackle = union(arc(64, 50, 24, 13, 180, 360), segment(40, 50, 40, 60, 13), segment(88, 50, 88, 60, 13))
    hole = union(circle(64, 78, 8), rounded_rect(60, 80, 68, 98, 3))
    return union(body.minus(hole), shackle)


ICONS = {
    "IconPlay": play, "IconShop": shop, "IconLevels": levels, "IconSettings": settings, "IconShare": share,
    "IconRate": rounded_star, "IconPrivacy": privacy, "IconQuit": quit, "IconHome": home, "IconRestart": restart,
    "IconPause": pause, "IconClose": close, "IconBack": back, "IconArrowLeft": arrow_left, "IconArrowRight": arrow_right,
    "IconMusicOn": music_on, "IconMusicOff": music_off, "IconSfxOn": sfx_on, "IconSfxOff": sfx_off, "IconVideo": video,
    "IconCheck": check, "IconLock": lock,
}


# Letters on a grid 4 wide and 6 high (y down); polylines of grid points.
def _ellipse_points(cx, cy, rx, ry, start, end, steps=14):
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)), cy + ry * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


LETTERS = {
    "N": ([[(0, 6), (0, 0), (4, 6), (4, 0)]], 4),
    "E": ([[(3.6, 0), (0, 0), (0, 6), (3.6, 6)], [(0, 3), (3, 3)]], 3.6),
    "W": ([[(0, 0), (1.1, 6), (2.5, 1.6), (3.9, 6), (5, 0)]], 5),
    "C": ([_ellipse_points(2, 3, 2, 3, -40, -320)], 4),
    "O": ([_ellipse_points(2, 3, 2, 3, 0, 360, 24)], 4),
    "M": ([[(0, 6), (0, 0), (2.25, 3.6), (4.5, 0), (4.5, 6)]], 4.5),
    "I": ([[(0, 0), (0, 6)]], 0),
    "G": ([_ellipse_points(2, 3, 2, 3, -40, -360), [(4, 3), (2.3, 3)]], 4),
    "S": ([[(3.8, 0.9), (3.1, 0.15), (2, 0), (0.9, 0.15), (0.15, 0.9), (0.25, 2.1), (1.1, 2.75), (2.9, 3.25), (3.8, 3.9), (4, 5.0),
            (3.3, 5.85), (2, 6), (0.7, 5.85), (0, 5.1)]], 4),
    " ": ([], 1.6),
}


def word(text, x, y, height, width):
    """The word with its top-left corner at (x, y), letters height tall, strokes width thick."""
    k = height / 6
    parts = []
    cursor = x
    for ch in text:
        lines, advance = LETTERS[ch]
        for line in lines:
            parts.append(polyline([(cursor + px * k, y + py * k) for px, py in line], width))
        cursor += (advance + 1.6) * k
    return union(*parts)


def word_width(text, height):
    k = height / 6
    return sum((LETTERS[ch][1] + 1.6) * k for ch in text) - 1.6 * k
