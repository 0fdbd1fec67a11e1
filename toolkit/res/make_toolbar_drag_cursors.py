#!/usr/bin/env python3
"""Draws the three cursors of a customise drag of a toolbar button: the
arrow with a button outline (move, 16146), with a plus sign beside it (copy,
16004) and with a cross (delete, 16133), 32 x 32, hot spot (6, 3) at the tip
of the arrow. Each file holds the hot spot, then the DIB with its XOR and AND
masks, kept as raw data and made into a cursor at run time like the other
cursors of the program. Run from this folder; the output is committed."""
import os
import struct

SIZE = 32
HOT_SPOT = (6, 3)

# '#' black, 'o' white, '.' transparent.
ARROW = [
    "......#.........",
    "......##........",
    "......#o#.......",
    "......#oo#......",
    "......#ooo#.....",
    "......#oooo#....",
    "......#ooooo#...",
    "......#oooooo#..",
    "......#ooooooo#.",
    "......#oooo#####",
    "......#oo#oo#...",
    "......#o#.#oo#..",
    "......##..#oo#..",
    "......#....#oo#.",
    "...........#oo#.",
    "............##..",
]
BUTTON = [
    "#.#.#.#.#.#.#",
    ".............",
    "#...........#",
    ".............",
    "#...........#",
    ".............",
    "#.#.#.#.#.#.#",
]
PLUS = [
    "...###...",
    "...#o#...",
    "...#o#...",
    "####o####",
    "#ooooooo#",
    "####o####",
    "...#o#...",
    "...#o#...",
    "...###...",
]
CROSS = [
    "##.....##",
    "#o#...#o#",
    ".#o#.#o#.",
    "..#o#o#..",
    "...#o#...",
    "..#o#o#..",
    ".#o#.#o#.",
    "#o#...#o#",
    "##.....##",
]


def canvas():
    return [["."] * SIZE for _ in range(SIZE)]


def paste(grid, picture, left, top):
    for y, row in enumerate(picture):
        for x, pixel in enumerate(row):
            if pixel != ".":
                grid[top + y][left + x] = pixel


def cursor_bytes(grid):
    xor_rows, and_rows = [], []
    for row in reversed(grid):   # bottom-up
        xor_bits = and_bits = 0
        for x, pixel in enumerate(row):
            bit = 1 << (31 - x)
            if pixel == ".":
                and_bits |= bit
            elif pixel == "o":
                xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    masks = b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(masks), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    return struct.pack("<HH", HOT_SPOT[0], HOT_SPOT[1]) + header + palette + masks


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cursors")
    for name, mark in (("ToolbarDragMove16146", None), ("ToolbarDragCopy16004", PLUS),
                       ("ToolbarDragDelete16133", CROSS)):
        grid = canvas()
        paste(grid, ARROW, 0, 3 - 0)
        paste(grid, BUTTON, 9, 19)
        if mark:
            paste(grid, mark, 21, 18)
        with open(os.path.join(folder, name + ".img"), "wb") as out:
            out.write(cursor_bytes(grid))


if __name__ == "__main__":
    main()
