#!/usr/bin/env python3
"""Writes the shop's 14 balls from one look table: the ball templates
content/resources/Balls/Ball0..13.json (a sphere with coloured child shells that show the
ball's rolling), the shell meshes they use (content/resources/Balls/Parts/*.json) and the 2D
ball pictures content/resources/Sprites/Balls/Ball0..13.png for the coin-shortfall panel.
Run from anywhere: python3 tools/ballgen.py

The renderer has no textures, so a pattern is geometry: thin spherical shells (bands, dots,
panels, halves, segments) just outside the ball's surface, each turned by an Euler rotation
in degrees applied as the engine applies it (y, then x, then z on the left: q = qy * qx * qz).
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(__file__), "..", "content", "resources")

# Shell shapes around the +y axis. Each kind sits at its own radius so overlapping shells
# never fight for the same depth. They lie as close over the body as that allows: seen edge on,
# a shell stands out of the ball's outline by its height.
SHAPES = {
    "Half": ("cap", 90, 0.502),        # the upper hemisphere
    "Segment60": ("lune", 60, 0.5025),  # a pole-to-pole slice 60 degrees wide
    "Segment45": ("lune", 45, 0.5025),
    "Band12": ("band", 12, 0.503),      # a band 12 degrees either side of the equator
    "Band4": ("band", 4, 0.5035),
    "Panel": ("cap", 24, 0.504),        # a round patch 24 degrees across its half-angle
    "Dot": ("cap", 13, 0.5045),
}
# The ball itself: finer than the primitive sphere, so its facets do not sink further below the
# shells than their height (a coarse body lets them show beyond its outline).
BODY = "Body"
BODY_SLICES, BODY_RINGS = 40, 28

WHITE = (0.96, 0.96, 0.96)
BLACK = (0.08, 0.08, 0.1)
GOLD = (1.0, 0.78, 0.15)

AXES = [(0, 0, 0), (180, 0, 0), (0, 0, -90), (0, 0, 90), (90, 0, 0), (-90, 0, 0)]  # +y -y +x -x +z -z


def icosahedron_turns():
    """Rotations taking +y to the 12 vertices of an icosahedron (a football's panels)."""
    out = []
    for lat in (90, -90):
        out.append((0, 0, 0) if lat > 0 else (180, 0, 0))
    for ring, tilt in ((0, 63.435), (36, 180 - 63.435)):
        for k in range(5):
            out.append((tilt, ring + 72 * k, 0))
    return out


# name, base colour, [(shape, rotation, colour), ...]
LOOKS = [
    ("Cherry", (0.9, 0.15, 0.15), [("Band12", (0, 0, 35), WHITE), ("Dot", (0, 0, -55), WHITE), ("Dot", (0, 0, 125), WHITE)]),
    ("Ocean", (0.15, 0.45, 0.95), [("Dot", r, WHITE) for r in AXES]),
    ("Bumble", (1.0, 0.82, 0.1), [("Half", (0, 0, 0), BLACK)]),
    ("Lime", (0.35, 0.8, 0.2), [("Band4", r, WHITE) for r in ((0, 0, 0), (90, 0, 0), (0, 0, 90))]),
    ("Football", WHITE, [("Panel", r, BLACK) for r in icosahedron_turns()]),
    ("Beach", WHITE, [("Segment60", (0, 0, 0), (0.92, 0.2, 0.2)), ("Segment60", (0, 120, 0), (0.2, 0.45, 0.95)),
                      ("Segment60", (0, 240, 0), (1.0, 0.8, 0.1))]),
    ("Galaxy", (0.45, 0.2, 0.75), [("Band12", (0, 0, 0), GOLD), ("Band4", (0, 0, 90), GOLD), ("Dot", (90, 0, 0), GOLD), ("Dot", (-90, 0, 0), GOLD)]),
    ("Mystery", (0.18, 0.2, 0.26), [("Half", (0, 0, 0), (0.1, 0.7, 0.7)), ("Band4", (0, 0, 0), (1.0, 0.55, 0.1))]),
    ("Tennis", (0.8, 0.95, 0.2), [("Band4", (0, 0, 30), WHITE), ("Band4", (0, 0, -30), WHITE)]),
    ("Eight", BLACK, [("Panel", (-90, 0, 0), WHITE), ("Dot", (-90, 0, 0), BLACK), ("Band4", (90, 0, 0), (0.35, 0.35, 0.4))]),
    ("Candy", (1.0, 0.45, 0.7), [("Segment45", (0, 90 * k, 0), WHITE) for k in range(4)]),
    ("Mint", (0.2, 0.85, 0.8), [("Band12", (0, 0, 0), WHITE), ("Dot", (0, 0, 0), WHITE), ("Dot", (180, 0, 0), WHITE)]),
    ("Golden", GOLD, [("Band4", r, (0.75, 0.35, 0.05)) for r in ((0, 0, 0), (0, 0, 60), (0, 0, -60))] + [("Dot", (0, 0, 0), WHITE)]),
    ("Rainbow", WHITE, [("Segment60", (0, 60 * k, 0), c) for k, c in enumerate(
        [(0.92, 0.2, 0.2), (1.0, 0.55, 0.1), (1.0, 0.85, 0.1), (0.3, 0.8, 0.25), (0.2, 0.45, 0.95), (0.6, 0.25, 0.8)])]),
]
assert len(LOOKS) == 14


# ---------------------------------------------------------------- geometry

def shell(kind, size, radius, slices=96, rings=None):
    """Vertices and outward-wound triangles of one shell shape around +y (a cap of 180 degrees
    is the whole sphere)."""
    def at(lat, lon):
        la, lo = math.radians(lat), math.radians(lon)
        return (radius * math.cos(la) * math.sin(lo), radius * math.sin(la), radius * math.cos(la) * math.cos(lo))

    if kind == "cap":
        rings = rings or max(3, int(size / 4))
        lats = [90 - size * i / rings for i in range(rings + 1)]
        lons = [360 * j / slices for j in range(slices + 1)]
    elif kind == "band":
        lats = [size - 2 * size * i / 6 for i in range(7)]
        lons = [360 * j / slices for j in range(slices + 1)]
    else:  # lune
        lats = [90 - 180 * i / 36 for i in range(37)]
        n = max(4, int(size / 3.75))
        lons = [-size / 2 + size * j / n for j in range(n + 1)]
    verts, index = [], {}

    def vid(i, j):
        key = (i, j)
        if key not in index:
            index[key] = len(verts)
            verts.append(at(lats[i], lons[j]))
        return index[key]

    tris = []
    for i in range(len(lats) - 1):
        for j in range(len(lons) - 1):
            quad = [vid(i, j), vid(i, j + 1), vid(i + 1, j + 1), vid(i + 1, j)]
            for t in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                a, b, c = (verts[k] for k in t)
                if len({a, b, c}) < 3:
                    continue  # the pole's collapsed corner
                tris.append(outward(t, a, b, c))
    return verts, tris


def outward(t, a, b, c):
    ab = [b[k] - a[k] for k in range(3)]
    ac = [c[k] - a[k] for k in range(3)]
    n = (ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0])
    centre = [(a[k] + b[k] + c[k]) / 3 for k in range(3)]
    return t if sum(n[k] * centre[k] for k in range(3)) > 0 else (t[0], t[2], t[1])


def mesh_doc(name):
    if name == BODY:
        verts, tris = shell("cap", 180, 0.5, BODY_SLICES, BODY_RINGS)
    else:
        kind, size, radius = SHAPES[name]
        verts, tris = shell(kind, size, radius)
    return {"kind": "mesh", "vertices": [[round(v, 4) for v in p] for p in verts], "triangles": [i for t in tris for i in t], "smooth": True}


def resource_path(index):
    """Where ball index's template is written, as the game loads it ("Balls/Ball3")."""
    return f"Balls/Ball{index}"


# A glossy untextured surface (tools/texgen.py): the sun's highlight stays put while the
# pattern rolls under it, which makes the rolling easier to see; each part's colour tints it.
SHELL = "Materials/Plastic"


def template(index):
    name, base, parts = LOOKS[index]
    children = [{"name": f"{shape}{k}", "transform": {"rotation": list(rot)},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": f"Balls/Parts/{shape}", "material": SHELL, "color": list(col) + [1],
                                                                     "castShadows": False}}]}
                for k, (shape, rot, col) in enumerate(parts)]
    return {"name": f"Ball{index}", "components": [{"type": "MeshRenderer", "fields": {"mesh": f"Balls/Parts/{BODY}", "material": SHELL, "color": list(base) + [1]}}],
            "children": children}


# ---------------------------------------------------------------- pictures

def rot_matrix(euler):
    """The engine's rotation qy * qx * qz as a row-major 3x3 matrix."""
    x, y, z = (math.radians(a) for a in euler)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def inside(kind, size, local):
    lx, ly, lz = local
    lat = math.degrees(math.asin(max(-1, min(1, ly))))
    if kind == "cap":
        return lat >= 90 - size
    if kind == "band":
        return abs(lat) <= size
    lon = math.degrees(math.atan2(lx, lz))
    return abs(lon) <= size / 2


def surface_colour(look, n):
    _, base, parts = look
    colour = base
    for shape, rot, col in parts:  # later shells lie above earlier ones, as their radii do
        kind, size, _ = SHAPES[shape]
        m = rot_matrix(rot)
        local = tuple(sum(m[r][i] * n[r] for r in range(3)) for i in range(3))  # inverse = transpose
        if inside(kind, size, local):
            colour = col
    return colour


TILT = rot_matrix((25, -30, 0))  # the picture shows the ball a little from above and aside
LIGHT = (-0.45, 0.6, -0.66)


def picture(index, size=128, samples=2):
    look = LOOKS[index]
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    u = ((px + (sx + 0.5) / samples) / size) * 2 - 1
                    v = 1 - ((py + (sy + 0.5) / samples) / size) * 2
                    u, v = u / 0.94, v / 0.94
                    d = u * u + v * v
                    if d > 1:
                        continue
                    view = (u, v, -math.sqrt(1 - d))  # the camera looks along +z
                    n = tuple(sum(TILT[r][i] * view[r] for r in range(3)) for i in range(3))
                    c = surface_colour(look, n)
                    lam = max(0.0, view[0] * LIGHT[0] + view[1] * LIGHT[1] + view[2] * LIGHT[2])
                    shade = 0.35 + 0.65 * lam
                    rim = 0.75 + 0.25 * min(1.0, (1 - d) * 4)
                    shine = max(0.0, lam) ** 24 * 0.55
                    for k in range(3):
                        acc[k] += min(1.0, c[k] * shade * rim + shine)
                    acc[3] += 1
            a = acc[3] / (samples * samples)
            if acc[3]:
                row += bytes(int(255 * acc[k] / acc[3] + 0.5) for k in range(3)) + bytes([int(255 * a + 0.5)])
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return png(size, size, rows)


def png(width, height, rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- output

def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def lock_shake():
    """The shop's lock icon: the trigger "LockAnim" shakes it once when a ball is too dear."""
    wobble = {"keys": [[0, 1], [0.08, 1.3], [0.16, 0.9], [0.24, 1.15], [0.32, 1]]}
    return {"kind": "animator", "parameters": {"LockAnim": "trigger"},
            "states": [{"name": "Idle"}, {"name": "Shake", "clip": {"curves": {"localScale.x": wobble, "localScale.y": wobble}}}],
            "transitions": [{"from": "Any", "to": "Shake", "trigger": "LockAnim"}, {"from": "Shake", "to": "Idle", "exitTime": True}],
            "default": "Idle"}


def main():
    write_json(os.path.join(ROOT, "Anims", "ShopLock.json"), lock_shake())
    for name in [BODY, *SHAPES]:
        path = os.path.join(ROOT, "Balls", "Parts", name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(mesh_doc(name), f, separators=(",", ":"))  # geometry: compact
            f.write("\n")
    for i in range(len(LOOKS)):
        write_json(os.path.join(ROOT, resource_path(i) + ".json"), template(i))
        out = os.path.join(ROOT, "Sprites", "Balls", f"Ball{i}.png")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "wb") as f:
            f.write(picture(i))


if __name__ == "__main__":
    main()
