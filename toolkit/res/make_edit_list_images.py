#!/usr/bin/env python3
"""Draws the four button images of the toolkit's editable list (New, Delete,
Move Item Up, Move Item Down): 16 x 16 pixels, 16 colours, black and dark
grey on light grey, which the buttons load with the 3-D colours mapped so
that the light grey becomes the face. Run once; the files are committed."""
import os
import struct

# '#' black, '+' dark grey, '.' light grey (the background).
NEW = [
    "................",
    "................",
    "...#######......",
    "...#.....##.....",
    "...#.....#.#....",
    "...#.....####...",
    "...#........#...",
    "...#........#...",
    "...#........#...",
    "...#........#...",
    "...#........#...",
    "...#........#...",
    "...#........#...",
    "...##########...",
    "................",
    "................",
]
DELETE = [
    "................",
    "................",
    "................",
    "....##....##....",
    ".....##..##.....",
    "......####......",
    ".......##.......",
    "......####......",
    ".....##..##.....",
    "....##....##....",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
]
UP = [
    "................",
    "................",
    ".......#........",
    "......###.......",
    ".....#####......",
    "....#######.....",
    ".......#........",
    ".......#........",
    ".......#........",
    ".......#........",
    ".......#........",
    ".......#........",
    "................",
    "................",
    "................",
    "................",
]
DOWN = list(reversed(UP[:14])) + UP[14:]

# Blue, green, red, unused: black, dark grey, light grey.
PALETTE = [(0, 0, 0), (128, 128, 128), (192, 192, 192)] + [(255, 255, 255)] * 13
INDEX = {"#": 0, "+": 1, ".": 2}


def bitmap(rows):
    height = len(rows)
    width = len(rows[0])
    row_bytes = (width * 4 + 31) // 32 * 4
    pixels = b""
    for row in reversed(rows):   # bottom-up
        line = bytearray(row_bytes)
        for x, c in enumerate(row):
            line[x // 2] |= INDEX[c] << (0 if x % 2 else 4)
        pixels += bytes(line)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    offset = 14 + len(header) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + header + palette + pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, rows in (("New", NEW), ("Delete", DELETE), ("Up", UP), ("Down", DOWN)):
        assert len(rows) == 16 and all(len(r) == 16 for r in rows)
        with open(os.path.join(here, "ZYSPEditList%s.bmp" % name), "wb") as f:
            f.write(bitmap(rows))


if __name__ == "__main__":
    main()
