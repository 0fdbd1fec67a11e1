#!/usr/bin/env python3
"""Writes the framework's thumbnail placeholder picture. Run from this
folder; the output is committed."""
import struct


def placeholder_bitmap():
    """A 32 x 32 24-bit picture: a grey frame around a pale mountain scene."""
    size = 32
    rows = []
    for y in range(size - 1, -1, -1):
        row = b""
        for x in range(size):
            if x in (0, size - 1) or y in (0, size - 1):
                b, g, r = 0x80, 0x80, 0x80
            elif y > 20 - abs(x - 12) // 2 and y > 14:
                b, g, r = 0x90, 0xC0, 0xA0
            else:
                b, g, r = 0xF0, 0xE0, 0xD0
            row += bytes((b, g, r))
        rows.append(row)
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    return file_header + info + pixels


with open("ThumbnailPlaceholder.bmp", "wb") as f:
    f.write(placeholder_bitmap())
