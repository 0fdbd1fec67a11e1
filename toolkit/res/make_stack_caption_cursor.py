#!/usr/bin/env python3
"""Draws the cursor shown over a stack bar's page captions: a hand with its
index finger raised, 32 x 32, black outline, white fill, the hot spot at the
fingertip. Run once; the files are committed.

The file holds the cursor image as a cursor resource stores it (the hot
spot, then the bitmap) and goes into the resources as data: the linker
cannot merge a second script's cursor resources with the class library's,
so the toolkit makes the cursor from these bytes when it is first used."""
import os
import struct

# '#' black, 'o' white, '.' transparent.
HAND = [
    ".....##.........................",
    "....#oo#........................",
    "....#oo#........................",
    "....#oo#........................",
    "....#oo#........................",
    "....#oo###......................",
    "....#oo#oo###...................",
    "....#oo#oo#oo##.................",
    "....#oo#oo#oo#o#................",
    "##..#oo#oo#oo#oo#...............",
    "#o#.#oooooooooooo#..............",
    "#oo##oooooooooooo#..............",
    ".#oo#oooooooooooo#..............",
    ".#ooooooooooooooo#..............",
    "..#oooooooooooooo#..............",
    "..#ooooooooooooo#...............",
    "...#oooooooooooo#...............",
    "...#ooooooooooo#................",
    "....#oooooooooo#................",
    "....#oooooooooo#................",
    "....############................",
]
HOT_SPOT = (5, 0)
SIZE = 32


def main():
    rows = HAND + ["." * SIZE] * (SIZE - len(HAND))
    xor_rows, and_rows = [], []
    for row in reversed(rows):   # bottom-up
        xor_bits = and_bits = 0
        for x, pixel in enumerate(row.ljust(SIZE, ".")):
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
    image = header + palette + masks
    folder = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "ZYSPStackCaption.cursor"), "wb") as out:
        out.write(struct.pack("<HH", HOT_SPOT[0], HOT_SPOT[1]) + image)


if __name__ == "__main__":
    main()
