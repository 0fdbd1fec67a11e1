#!/usr/bin/env python3
"""Writes the image-strip fixtures of toolkit_tests: strip4.bmp (16 colours)
and strip24.bmp (24 bits per pixel), both 160 x 16, ten 16 x 16 images. In
every image, columns 0-3 are black, 4-7 dark grey, 8-11 light grey and 12-15
white (the four standard greys of button bitmaps), except that row 0 of
image i holds a red marker in column i, so images can be told apart. Run
once; the files are committed."""
import os
import struct

WIDTH, HEIGHT, IMAGE = 160, 16, 16
GREYS = [(0, 0, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255)]
RED = (255, 0, 0)
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def color(x, y):
    image, column = divmod(x, IMAGE)
    if y == 0 and column == image:
        return RED
    return GREYS[column // 4]


def bmp(bits):
    row_bytes = (WIDTH * bits + 31) // 32 * 4
    rows = []
    for y in reversed(range(HEIGHT)):
        if bits == 24:
            data = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in (color(x, y) for x in range(WIDTH)))
        else:
            idx = [PALETTE.index(color(x, y)) for x in range(WIDTH)]
            data = bytes((idx[i] << 4) | idx[i + 1] for i in range(0, WIDTH, 2))
        rows.append(data + b"\0" * (row_bytes - len(data)))
    pixels = b"".join(rows)
    palette = b"" if bits == 24 else b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, bits, 0, len(pixels), 2835, 2835,
                       0 if bits == 24 else 16, 0)
    offset = 14 + len(info) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + palette + pixels


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for bits in (4, 24):
        with open(os.path.join(here, "strip%d.bmp" % bits), "wb") as f:
            f.write(bmp(bits))
