#!/usr/bin/env python3
"""Draws the texture bitmaps of data/bmbrush/ (the supershape's "Texture"
surface) and writes them as 24-bit BMP files.

Every picture is computed here from simple formulas and a fixed-seed noise,
so running the script again gives the same bytes:

    python3 scripts/make-textures.py [OUTPUT_FOLDER]    # default data/bmbrush

The textures tile seamlessly: each formula repeats with the picture's size.
"""

import math
import os
import random
import struct
import sys


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b); rows are stored bottom-up, padded to 4 bytes."""
    row_bytes = (width * 3 + 3) & ~3
    image_size = row_bytes * height
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((clamp(b), clamp(g), clamp(r)))
        row += b"\0" * (row_bytes - width * 3)
        rows.append(bytes(row))
    with open(path, "wb") as f:
        f.write(header + info + b"".join(rows))


def clamp(v):
    return max(0, min(255, int(round(v))))


def tiling_noise(size, seed, cells):
    """Smooth value noise on a cells x cells lattice that wraps around."""
    rnd = random.Random(seed)
    lattice = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def smooth(t):
        return t * t * (3 - 2 * t)

    def at(x, y):
        fx, fy = x * cells / size, y * cells / size
        x0, y0 = int(fx), int(fy)
        tx, ty = smooth(fx - x0), smooth(fy - y0)
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        x0, y0 = x0 % cells, y0 % cells
        top = lattice[y0][x0] * (1 - tx) + lattice[y0][x1] * tx
        bottom = lattice[y1][x0] * (1 - tx) + lattice[y1][x1] * tx
        return top * (1 - ty) + bottom * ty

    return at


def bricks(x, y):
    row = y // 8
    offset = 8 if row % 2 else 0
    mortar = y % 8 == 7 or (x + offset) % 16 == 15
    if mortar:
        return (200, 196, 188)
    shade = ((x + offset) // 16 * 37 + row * 53) % 24
    return (150 + shade, 62 + shade // 2, 44)


def checks(x, y):
    return (236, 236, 236) if (x // 8 + y // 8) % 2 == 0 else (70, 90, 160)


def weave(x, y):
    cell_x, cell_y = x // 8, y // 8
    horizontal = (cell_x + cell_y) % 2 == 0
    t = (y % 8 if horizontal else x % 8) / 7.0
    light = 170 + 60 * math.sin(t * math.pi)
    return (light, light * 0.85, light * 0.55)


def waves(x, y):
    t = math.sin(2 * math.pi * (x / 32.0 + 0.25 * math.sin(2 * math.pi * y / 32.0)))
    return (40 + 30 * t, 110 + 50 * t, 190 + 40 * t)


def dots(x, y):
    dx, dy = x % 12 - 5.5, y % 12 - 5.5
    inside = dx * dx + dy * dy <= 12
    return (220, 40, 60) if inside else (255, 244, 214)


def stripes(x, y):
    band = ((x + y) // 6) % 3
    return [(250, 210, 60), (250, 250, 250), (60, 160, 90)][band]


MARBLE = tiling_noise(64, 1994, 8)
SAND = tiling_noise(32, 2024, 16)
CLOUD = tiling_noise(64, 7, 4)


def marble(x, y):
    n = MARBLE(x, y)
    v = 0.5 + 0.5 * math.sin(2 * math.pi * (x / 64.0 + 2.5 * n))
    return (150 + 100 * v, 150 + 95 * v, 160 + 90 * v)


def sand(x, y):
    n = SAND(x, y)
    return (200 + 40 * n, 170 + 40 * n, 110 + 30 * n)


def clouds(x, y):
    n = CLOUD(x, y)
    return (120 + 130 * n, 170 + 85 * n, 255)


TEXTURES = [
    ("Bricks.bmp", 32, 16, bricks),
    ("Checks.bmp", 16, 16, checks),
    ("Weave.bmp", 16, 16, weave),
    ("Waves.bmp", 32, 32, waves),
    ("Dots.bmp", 12, 12, dots),
    ("Stripes.bmp", 18, 18, stripes),
    ("Marble.bmp", 64, 64, marble),
    ("Sand.bmp", 32, 32, sand),
    ("Clouds.bmp", 64, 64, clouds),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "bmbrush")
    os.makedirs(out, exist_ok=True)
    for name, w, h, pixel in TEXTURES:
        write_bmp(os.path.join(out, name), w, h, pixel)


if __name__ == "__main__":
    main()
