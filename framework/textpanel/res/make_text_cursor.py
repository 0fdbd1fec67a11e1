#!/usr/bin/env python3
"""Writes the text panel's cursor: a 32 x 32 monochrome I-beam, black with a
white outline so that it shows on dark and light text alike. Run from this
folder; the output is committed.

The image (hotspot, bitmap and masks, as a cursor resource holds them) goes
in as raw data under 926, and the panel makes the cursor from it: the
linker fails on a second file with cursor images beside the class
library's."""
import struct

SIZE = 32
HOTSPOT = (15, 15)


def ibeam_pixels():
    """'B' black, 'W' white, anything else transparent, row 0 at the top."""
    core = set()
    for y in range(6, 26):          # the stem
        core.add((15, y))
    for x in range(11, 15):         # the serifs, top and bottom, left and right
        core.add((x, 5))
        core.add((x, 26))
    for x in range(16, 20):
        core.add((x, 5))
        core.add((x, 26))
    outline = set()
    for (x, y) in core:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in core:
                    outline.add(p)
    rows = []
    for y in range(SIZE):
        rows.append("".join("B" if (x, y) in core else "W" if (x, y) in outline else "." for x in range(SIZE)))
    return rows


def mask_rows(rows, bit_of):
    """1-bit rows, bottom row first, each padded to 32 bits."""
    out = b""
    for row in reversed(rows):
        bits = 0
        for x, c in enumerate(row):
            if bit_of(c):
                bits |= 1 << (31 - x)
        out += struct.pack(">I", bits)
    return out


def cursor_image():
    """The image resource: the hotspot, then the bitmap with its two masks."""
    rows = ibeam_pixels()
    # AND 0 and XOR 0 paint black, AND 0 and XOR 1 white, AND 1 and XOR 0 leave the screen.
    xor = mask_rows(rows, lambda c: c == "W")
    and_ = mask_rows(rows, lambda c: c == ".")
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    palette = struct.pack("<II", 0x00000000, 0x00FFFFFF)
    return struct.pack("<HH", *HOTSPOT) + header + palette + xor + and_


with open("TextCursor.image", "wb") as f:
    f.write(cursor_image())
