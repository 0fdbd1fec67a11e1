#!/usr/bin/env python3
"""Draws the glyphs of the font-name combo's list: 48 x 15 pixels, three
glyphs of 16 x 15 side by side (a printer for device fonts at x 0, "TT" for
TrueType fonts at x 16, a question mark for the others at x 32), dark on
white, since the combo ANDs them onto the item. Run once; the file is
committed."""
import os
import struct

# '#' black, 'b' dark blue, 'g' dark grey, 'l' light grey, '.' white.
PRINTER = [
    "................",
    "....#######.....",
    "....#.....#.....",
    "....#.###.#.....",
    "....#.....#.....",
    "..###########...",
    ".#lllllllllll#..",
    ".#lllllllllll#..",
    ".#lllllllll#l#..",
    ".#############..",
    ".#ggggggggggg#..",
    ".#############..",
    "..#.........#...",
    "..###########...",
    "................",
]
TRUETYPE = [
    "................",
    "................",
    "#######.........",
    "#..#..#.........",
    "...#............",
    "...#..gggggggg..",
    "...#..g..gg..g..",
    "...#.....gg.....",
    "..###....gg.....",
    ".........gg.....",
    ".........gg.....",
    ".........gg.....",
    "........gggg....",
    "................",
    "................",
]
UNKNOWN = [
    "................",
    "......bbbb......",
    ".....bb..bb.....",
    "....bb....bb....",
    "....bb....bb....",
    "..........bb....",
    ".........bb.....",
    "........bb......",
    ".......bb.......",
    ".......bb.......",
    "................",
    ".......bb.......",
    ".......bb.......",
    "................",
    "................",
]

COLOURS = {"#": (0, 0, 0), "b": (0, 0, 128), "g": (128, 128, 128), "l": (192, 192, 192), ".": (255, 255, 255)}


def bitmap(rows):
    height = len(rows)
    width = len(rows[0])
    row_bytes = (width * 3 + 3) // 4 * 4
    pixels = b""
    for row in reversed(rows):   # bottom-up
        line = bytearray(row_bytes)
        for x, c in enumerate(row):
            r, g, b = COLOURS[c]
            line[3 * x:3 * x + 3] = bytes((b, g, r))
        pixels += bytes(line)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + header + pixels


def main():
    glyphs = (PRINTER, TRUETYPE, UNKNOWN)
    assert all(len(g) == 15 and all(len(r) == 16 for r in g) for g in glyphs)
    rows = ["".join(g[y] for g in glyphs) for y in range(15)]
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "QVFontGlyphs.bmp"), "wb") as f:
        f.write(bitmap(rows))


if __name__ == "__main__":
    main()
