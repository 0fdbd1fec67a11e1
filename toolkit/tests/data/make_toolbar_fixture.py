#!/usr/bin/env python3
"""Writes toolbar11.bmp, the bitmap of the test toolbar resources: eleven
16 x 15 images side by side (176 x 15, 24 bits per pixel), image i a solid
colour whose blue channel is 20 * (i + 1), so that images can be told apart.
Run once; the file is committed."""
import os
import struct

IMAGES, IMAGE_WIDTH, HEIGHT = 11, 16, 15
WIDTH = IMAGES * IMAGE_WIDTH


def pixel(x):
    image = x // IMAGE_WIDTH
    return bytes((20 * (image + 1), 64, 32))  # blue, green, red


def main():
    row_bytes = (WIDTH * 3 + 3) // 4 * 4
    rows = b""
    for _ in range(HEIGHT):
        row = b"".join(pixel(x) for x in range(WIDTH))
        rows += row + b"\0" * (row_bytes - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "toolbar11.bmp")
    with open(path, "wb") as out:
        out.write(file_header + header + rows)


if __name__ == "__main__":
    main()
