#!/usr/bin/env python3
"""Writes scroll_strip.bmp: 40 x 300, 8 bits a pixel; rows 0-9 red, 10-289
green, 290-299 yellow (top row first)."""
import struct

WIDTH, HEIGHT = 40, 300
palette = [(0, 0, 255), (0, 255, 0), (0, 255, 255)]  # blue, green, red order: red, green, yellow


def index(y):
    return 0 if y < 10 else (2 if y >= 290 else 1)


rows = b"".join(bytes([index(y)] * WIDTH) for y in range(HEIGHT - 1, -1, -1))
colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for b, g, r in palette)
info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(rows), 2835, 2835, len(palette), 0)
offset = 14 + 40 + len(colours)
header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
with open("scroll_strip.bmp", "wb") as f:
    f.write(header + info + colours + rows)
