#!/usr/bin/env python3
"""Writes the course's surface textures to content/resources/Textures/NAME.png and the
materials that use them to content/resources/Materials/NAME.json. Pure Python (no packages
needed), deterministic: every texture draws from a random sequence seeded by its name.

Each texture tiles: noise is drawn on a lattice that wraps at the picture's edge, and every
pattern repeats a whole number of times across it. Textures that objects tint (track, car) are
kept light, so the object's own colour still reads through; the others carry their colour.
Colours are stored as they are shown (the renderer draws in display colour, no sRGB decode).
Run from anywhere: python3 tools/texgen.py [--out DIR] [NAME ...]   (no names: all of them)
"""
import json
import math
import os
import random
import sys
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from sprites import png  # noqa: E402

CONTENT = os.path.join(os.path.dirname(__file__), "..", "content", "resources")


class Texture:
    """A square RGBA picture of floats 0..1, row 0 at the top."""

    def __init__(self, size):
        self.width = self.height = size
        self.px = [[(0.0, 0.0, 0.0, 1.0)] * size for _ in range(size)]

    def paint(self, fn):
        for y in range(self.height):
            row = self.px[y]
            for x in range(self.width):
                row[x] = fn(x, y)

    def rgba_rows(self):
        for row in self.px:
            yield bytes(max(0, min(255, int(round(c * 255)))) for p in row for c in p)


def seeded(name):
    return random.Random(zlib.crc32(name.encode()))


class WrapNoise:
    """Smooth value noise on a cells x cells lattice that wraps, sampled in picture pixels."""

    def __init__(self, rng, size, cells):
        self.size, self.cells = size, cells
        self.values = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def __call__(self, x, y):
        fx, fy = x * self.cells / self.size, y * self.cells / self.size
        ix, iy = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        c = self.cells
        v = self.values
        a = v[iy % c][ix % c] * (1 - tx) + v[iy % c][(ix + 1) % c] * tx
        b = v[(iy + 1) % c][ix % c] * (1 - tx) + v[(iy + 1) % c][(ix + 1) % c] * tx
        return a * (1 - ty) + b * ty


def fractal(rng, size, base_cells, octaves):
    layers = [WrapNoise(rng, size, base_cells * 2 ** i) for i in range(octaves)]

    def f(x, y):
        total, weight, w = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer(x, y) * w
            weight += w
            w *= 0.5
        return total / weight
    return f


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def shade(color, k, alpha=1.0):
    return (color[0] * k, color[1] * k, color[2] * k, alpha)


def smooth(e0, e1, v):
    t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def track(size=128):
    """Large square tiles with soft grout and a little wear; light grey, tinted per part."""
    rng = seeded("Track")
    wear = fractal(rng, size, 4, 4)
    tiles = 2
    step = size / tiles
    tone = [[0.9 + rng.uniform(-0.05, 0.05) for _ in range(tiles)] for _ in range(tiles)]

    def px(x, y):
        gx, gy = (x + 0.5) % step, (y + 0.5) % step
        edge = min(gx, gy, step - gx, step - gy)
        grout = 1 - smooth(1.0, 3.5, edge)
        bevel = 0.06 * (1 - smooth(3.5, 7.0, edge)) * (1 if gx < gy else -1) * (1 - grout)
        k = tone[int(y // step)][int(x // step)] * (0.88 + 0.12 * wear(x, y)) + bevel
        k = k * (1 - grout) + 0.55 * grout
        return (k, k, k * 0.98, 1.0)
    return px


def wood(size=128):
    """Four boards with long grain and a dark seam between them."""
    rng = seeded("Wood")
    grain = fractal(rng, size, 2, 3)
    fine = WrapNoise(rng, size, 32)
    boards = 4
    step = size / boards
    shift = [rng.uniform(0, size) for _ in range(boards)]
    light, dark = (0.78, 0.55, 0.32), (0.48, 0.3, 0.15)

    def px(x, y):
        b = int(y // step)
        gy = (y + 0.5) % step
        xs = (x + shift[b]) % size
        # Grain lines run along the board: a wave of the board's own noise.
        ring = 0.5 + 0.5 * math.sin((gy / step * 3 + grain(xs, y * 0.25) * 6) * math.pi * 2)
        t = 0.35 + 0.45 * ring * ring + 0.2 * fine(xs, y * 4)
        c = mix(dark, light, t)
        seam = 1 - smooth(0.5, 2.5, min(gy, step - gy))
        k = 1 - 0.55 * seam
        return (c[0] * k, c[1] * k, c[2] * k, 1.0)
    return px


def glass(size=128):
    """Pale blue with diagonal light streaks; the alpha thins between them."""
    rng = seeded("Glass")
    cloud = fractal(rng, size, 2, 3)

    def px(x, y):
        d = ((x + y) % size) / size  # two streaks across the tile, along the diagonal
        streak = max(math.exp(-((d - 0.3) * 18) ** 2), 0.6 * math.exp(-((d - 0.42) * 30) ** 2))
        k = 0.82 + 0.1 * cloud(x, y) + 0.18 * streak
        return (min(1, k * 0.86), min(1, k * 0.95), min(1, k * 1.02), 0.75 + 0.25 * streak)
    return px


def metal(size=128):
    """Brushed steel: fine streaks along x, a soft sheen across."""
    rng = seeded("Metal")
    streaks = [WrapNoise(rng, size, c) for c in (64, 128)]
    sheen = WrapNoise(rng, size, 2)

    def px(x, y):
        s = 0.6 * streaks[0](x * 0.05, y) + 0.4 * streaks[1](x * 0.03, y)
        k = 0.66 + 0.16 * s + 0.1 * sheen(x, y)
        return (k * 0.97, k, k * 1.03, 1.0)
    return px


def fruit(size=128):
    """Orange peel: small dimples over a warm orange with lighter flecks."""
    rng = seeded("Fruit")
    dimples = WrapNoise(rng, size, 32)
    blotch = fractal(rng, size, 2, 3)
    base, light = (0.93, 0.48, 0.08), (1.0, 0.72, 0.25)

    def px(x, y):
        d = dimples(x, y)
        c = mix(base, light, 0.25 * blotch(x, y) + 0.35 * smooth(0.55, 0.8, d))
        k = 0.85 + 0.15 * d
        return (c[0] * k, c[1] * k, c[2] * k, 1.0)
    return px


def bomb(size=128):
    """Dark cast iron with a riveted band round the middle (a sphere's UVs: v runs pole to pole)."""
    rng = seeded("Bomb")
    rough = fractal(rng, size, 4, 3)
    rivets = 8

    def px(x, y):
        v = (y + 0.5) / size
        k = 0.16 + 0.08 * rough(x, y)
        band = 1 - smooth(0.035, 0.05, abs(v - 0.5))
        k = k + 0.1 * band
        cx = (math.floor(x / size * rivets) + 0.5) * size / rivets
        r = math.hypot(x + 0.5 - cx, (v - 0.5) * size)
        if r < 3.5:
            k += 0.25 * (1 - r / 3.5)
        return (k, k, k * 1.08, 1.0)
    return px


def car(size=128):
    """Light paint with a racing stripe and panel seams; tinted by the car's colour."""
    rng = seeded("Car")
    flake = WrapNoise(rng, size, 64)

    def px(x, y):
        k = 0.92 + 0.06 * flake(x, y)
        u = (x + 0.5) / size
        if abs(u - 0.5) < 0.09:
            k *= 0.3 if abs(u - 0.5) > 0.07 else 1.08  # white stripe edged in dark
        seam = min((y + 0.5) % (size / 2), size / 2 - (y + 0.5) % (size / 2))
        k *= 1 - 0.35 * (1 - smooth(0.4, 1.6, seam))
        return (min(1, k), min(1, k), min(1, k), 1.0)
    return px


def coin(size=64):
    """Gold with the reeding of a coin's rim (the ring's u runs round it)."""
    rng = seeded("Coin")
    glint = WrapNoise(rng, size, 8)
    dark, light = (0.8, 0.55, 0.08), (1.0, 0.9, 0.45)

    def px(x, y):
        ridge = 0.5 + 0.5 * math.cos((x + 0.5) / size * 16 * 2 * math.pi)
        c = mix(dark, light, 0.45 + 0.35 * ridge + 0.2 * glint(x, y) - 0.1)
        return (c[0], c[1], c[2], 1.0)
    return px


def showroom(size=64):
    """The shop's back wall: navy quilting, a soft lighter seam round each diamond and a small
    stud where the seams cross, so the wall reads as a wall and not as an empty screen."""
    base, seam_color, stud = (0.2, 0.24, 0.5), (0.26, 0.31, 0.6), (0.36, 0.42, 0.72)

    def px(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        # |u - 1/2| + |v - 1/2| is 1/2 on the seams of the diamond lattice.
        middle = abs(u - 0.5) + abs(v - 0.5)
        c = mix(base, seam_color, 1 - smooth(0.0, 0.06, abs(middle - 0.5)))
        # The padding bulges a little towards the diamond's middle, where it catches more light.
        if middle < 0.5:
            c = mix(c, seam_color, 0.3 * (1 - middle * 2))
        # The seams cross half way along each edge of the picture.
        crossing = min(math.hypot(u - cu, v - cv) for cu, cv in ((0.5, 0), (0, 0.5), (1, 0.5), (0.5, 1)))
        c = mix(c, stud, 1 - smooth(0.02, 0.05, crossing))
        return (c[0], c[1], c[2], 1.0)
    return px


# name: (size, pixels, material). A material's tiling is repeats per world unit on boxes (the
# track's tiles are 2 units across) and per UV unit on round shapes.
TEXTURES = {
    "Track": (128, track, {"tiling": 0.25, "specular": 0.08, "shininess": 12}),
    "Wood": (128, wood, {"tiling": 0.5, "specular": 0.05, "shininess": 8}),
    "Glass": (64, glass, {"alpha": 0.45, "tiling": 0.5, "specular": 0.9, "shininess": 96}),
    "Metal": (64, metal, {"tiling": 0.5, "specular": 0.55, "shininess": 40}),
    "Fruit": (64, fruit, {"tiling": 1, "specular": 0.25, "shininess": 24}),
    "Bomb": (64, bomb, {"tiling": 1, "specular": 0.35, "shininess": 32}),
    "Car": (64, car, {"tiling": 0.5, "specular": 0.6, "shininess": 64}),
    "Showroom": (64, showroom, {"tiling": 0.75, "specular": 0.0, "shininess": 1}),
    "Coin": (64, coin, {"tiling": 1, "specular": 0.8, "shininess": 48, "emission": [0.18, 0.12, 0.0]}),
}


# Untextured surfaces: name -> material.
PLAIN = {
    "Plastic": {"kind": "material", "shader": "lit", "specular": 0.45, "shininess": 48},
}


def material(name, surface):
    return {"kind": "material", "shader": "lit", "texture": f"Textures/{name}", **surface}


def write_material(out, name, doc):
    with open(os.path.join(out, "Materials", name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main(argv):
    out = CONTENT
    names = []
    args = iter(argv)
    for a in args:
        if a == "--out":
            out = next(args)
        else:
            names.append(a)
    unknown = [n for n in names if n not in TEXTURES and n not in PLAIN]
    if unknown:
        sys.exit("error: unknown texture " + ", ".join(unknown) + "; known: " + ", ".join(TEXTURES))
    os.makedirs(os.path.join(out, "Textures"), exist_ok=True)
    os.makedirs(os.path.join(out, "Materials"), exist_ok=True)
    for name in names or list(TEXTURES) + list(PLAIN):
        if name in PLAIN:
            write_material(out, name, PLAIN[name])
            continue
        size, pattern, surface = TEXTURES[name]
        tex = Texture(size)
        tex.paint(pattern(size))
        png.write(os.path.join(out, "Textures", name + ".png"), tex)
        write_material(out, name, material(name, surface))


if __name__ == "__main__":
    main(sys.argv[1:])
