"""Writes 8-bit RGBA PNG files with zlib, choosing a row filter per row (the smallest sum of
absolute filtered bytes, as common encoders do) so the committed sprites stay small."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered(row, prev, bpp=4):
    n = len(row)
    sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 255 for i in range(n))
    up = bytes((row[i] - prev[i]) & 255 for i in range(n))
    avg = bytes((row[i] - (((row[i - bpp] if i >= bpp else 0) + prev[i]) >> 1)) & 255 for i in range(n))
    paeth = bytes((row[i] - _paeth(row[i - bpp] if i >= bpp else 0, prev[i], prev[i - bpp] if i >= bpp else 0)) & 255 for i in range(n))
    options = [(0, row), (1, sub), (2, up), (3, avg), (4, paeth)]

    def cost(data):
        return sum(v if v < 128 else 256 - v for v in data)

    kind, data = min(options, key=lambda o: cost(o[1]))
    return bytes((kind,)) + data


def encode(width, height, rows):
    raw = bytearray()
    prev = bytes(width * 4)
    for row in rows:
        raw += _filtered(row, prev)
        prev = row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")


def write(path, image):
    with open(path, "wb") as f:
        f.write(encode(image.width, image.height, image.rgba_rows()))
