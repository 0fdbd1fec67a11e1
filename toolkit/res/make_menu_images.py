#!/usr/bin/env python3
"""Draws the toolkit's standard menu images, ZYSPMenuImages.bmp: 24 glyphs of
9 x 9 pixels side by side (216 x 9), black on magenta, 16 colours. The
glyphs are in the order the toolkit indexes them. Run once; the file is
committed."""
import os
import struct

SIZE = 9

# '#' is black, '.' the magenta background.
ARROW_DOWN = [
    ".........",
    ".........",
    ".#######.",
    "..#####..",
    "...###...",
    "....#....",
    ".........",
    ".........",
    ".........",
]
CHECK = [
    ".........",
    ".......#.",
    "......##.",
    ".#...###.",
    ".##.###..",
    ".#####...",
    "..###....",
    "...#.....",
    ".........",
]
MINIMIZE = [
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".######..",
    ".######..",
    ".........",
]
RESTORE = [
    "...######",
    "...######",
    "...#....#",
    ".######.#",
    ".######.#",
    ".#....###",
    ".#....#..",
    ".######..",
    ".........",
]
CLOSE = [
    ".........",
    ".##...##.",
    "..##.##..",
    "...###...",
    "..##.##..",
    ".##...##.",
    ".........",
    ".........",
    ".........",
]
MAXIMIZE = [
    ".#######.",
    ".#######.",
    ".#.....#.",
    ".#.....#.",
    ".#.....#.",
    ".#.....#.",
    ".#######.",
    ".........",
    ".........",
]
CHEVRONS_DOWN = [
    ".##...##.",
    "..##.##..",
    "...###...",
    "....#....",
    ".##...##.",
    "..##.##..",
    "...###...",
    "....#....",
    ".........",
]
SMALL_CROSS = [
    ".........",
    ".........",
    "..#...#..",
    "...#.#...",
    "....#....",
    "...#.#...",
    "..#...#..",
    ".........",
    ".........",
]
BULLET = [
    ".........",
    ".........",
    "...###...",
    "..#####..",
    "..#####..",
    "..#####..",
    "...###...",
    ".........",
    ".........",
]
WIDE_ARROW_DOWN = [
    ".........",
    ".........",
    ".........",
    "#########",
    ".#######.",
    "..#####..",
    "...###...",
    "....#....",
    ".........",
]
PIN_LYING = [
    ".........",
    ".....#...",
    ".....####",
    ".....#..#",
    "######..#",
    ".....####",
    ".....#...",
    ".........",
    ".........",
]
BAR_ARROW_LEFT = [
    ".........",
    ".#....#..",
    ".#...##..",
    ".#..###..",
    ".#.####..",
    ".#..###..",
    ".#...##..",
    ".#....#..",
    ".........",
]
LARGE_ARROW_RIGHT = [
    "..#......",
    "..##.....",
    "..###....",
    "..####...",
    "..#####..",
    "..####...",
    "..###....",
    "..##.....",
    "..#......",
]
LARGE_ARROW_RIGHT_OUTLINE = [
    "..#......",
    "..##.....",
    "..#.#....",
    "..#..#...",
    "..#...#..",
    "..#..#...",
    "..#.#....",
    "..##.....",
    "..#......",
]


def flip_vertical(glyph):
    return list(reversed(glyph))


def mirror(glyph):
    return [row[::-1] for row in glyph]


def transpose(glyph):
    return ["".join(glyph[y][x] for y in range(SIZE)) for x in range(SIZE)]


GLYPHS = [
    ARROW_DOWN,                            # 0 arrow down
    transpose(ARROW_DOWN),                 # 1 arrow right
    CHECK,                                 # 2 check mark
    MINIMIZE,                              # 3 minimise
    RESTORE,                               # 4 restore
    CLOSE,                                 # 5 close
    MAXIMIZE,                              # 6 maximise
    flip_vertical(ARROW_DOWN),             # 7 arrow up
    CHEVRONS_DOWN,                         # 8 double chevron down
    mirror(transpose(ARROW_DOWN)),         # 9 arrow left
    SMALL_CROSS,                           # 10 small cross
    transpose(CHEVRONS_DOWN),              # 11 double chevron right
    BULLET,                                # 12 bullet
    WIDE_ARROW_DOWN,                       # 13 wide arrow down
    transpose(WIDE_ARROW_DOWN),            # 14 wide arrow right
    PIN_LYING,                             # 15 pin lying (not pinned)
    flip_vertical(transpose(PIN_LYING)),   # 16 pin upright (pinned)
    mirror(transpose(WIDE_ARROW_DOWN)),    # 17 wide arrow left
    BAR_ARROW_LEFT,                        # 18 to the first
    mirror(BAR_ARROW_LEFT),                # 19 to the last
    LARGE_ARROW_RIGHT,                     # 20 large arrow right
    mirror(LARGE_ARROW_RIGHT),             # 21 large arrow left
    LARGE_ARROW_RIGHT_OUTLINE,             # 22 large arrow right, outline
    mirror(LARGE_ARROW_RIGHT_OUTLINE),     # 23 large arrow left, outline
]

# The 16-colour palette (blue, green, red, unused per entry).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK = 0
MAGENTA = PALETTE.index((255, 0, 255))


def bitmap():
    assert len(GLYPHS) == 24
    width = SIZE * len(GLYPHS)
    row_bytes = (width * 4 + 31) // 32 * 4
    rows = []
    for y in reversed(range(SIZE)):    # bottom-up
        indices = []
        for glyph in GLYPHS:
            assert len(glyph) == SIZE and all(len(r) == SIZE for r in glyph)
            indices += [BLACK if c == "#" else MAGENTA for c in glyph[y]]
        packed = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, width, 2))
        rows.append(packed + b"\0" * (row_bytes - len(packed)))
    pixels = b"".join(rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ZYSPMenuImages.bmp")
    with open(out, "wb") as f:
        f.write(bitmap())
