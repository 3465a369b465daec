#!/usr/bin/env python3
"""Writes OUT.png with the sprite generator's PNG encoder and OUT.rgba with the same pixels
raw, so a test can decode the first with the engine's loader and compare. The rows mix noise,
gradients and flat runs, so every row filter (none, sub, up, average, paeth) gets chosen."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from sprites import png  # noqa: E402

out = sys.argv[1]
rng = random.Random(7)
w, h = 37, 24
rows = []
for y in range(h):
    kind = y % 4
    if kind == 0:
        row = bytes(rng.randrange(256) for _ in range(w * 4))
    elif kind == 1:
        row = bytes((x * 7 + c * 40 + y) & 255 for x in range(w) for c in range(4))
    elif kind == 2:
        row = bytes((200, 30, 90, 255)) * w
    else:
        row = bytes(((x * y) ^ (c * 31)) & 255 for x in range(w) for c in range(4))
    rows.append(row)
with open(out + ".png", "wb") as f:
    f.write(png.encode(w, h, rows))
with open(out + ".rgba", "wb") as f:
    f.write(b"".join(rows))
