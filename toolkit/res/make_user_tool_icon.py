#!/usr/bin/env python3
"""Draws the default icon of a user tool whose program gives none: a small
window with a title bar and a gear-like dot, 16 x 16, 32 bits with alpha.
Run once; the file is committed.

The file holds the icon image as an icon resource stores it (a DIB of twice
the height: colours, then the AND mask) and goes into the resources as data,
like the toolkit's cursors, so its ids cannot clash with another script's
icons; the toolkit makes the icon from these bytes when it is first used."""
import os
import struct

# 'k' dark frame, 'b' blue title, 'w' white body, 'g' grey mark, '.' transparent.
ART = [
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwggwwwwwk.",
    ".kwwwwggggwwwwk.",
    ".kwwwggwwggwwwk.",
    ".kwwwggwwggwwwk.",
    ".kwwwwggggwwwwk.",
    ".kwwwwwggwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]
COLOURS = {"k": (0x40, 0x40, 0x40), "b": (0x20, 0x50, 0xC0), "w": (0xFF, 0xFF, 0xFF), "g": (0x80, 0x80, 0x80)}
SIZE = 16


def main():
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    for row in reversed(ART):
        bits = 0
        for x, ch in enumerate(row):
            if ch == ".":
                pixels += bytes((0, 0, 0, 0))
                bits |= 0x80 >> (x % 8) << (8 * (x // 8))
            else:
                r, g, b = COLOURS[ch]
                pixels += bytes((b, g, r, 0xFF))
        # Rows of the mask are padded to 4 bytes.
        mask += bytes((bits & 0xFF, bits >> 8, 0, 0))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ZYSPUserToolIcon.img")
    with open(out, "wb") as f:
        f.write(header + pixels + mask)


if __name__ == "__main__":
    main()
