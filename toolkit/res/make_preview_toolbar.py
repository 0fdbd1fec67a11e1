#!/usr/bin/env python3
"""Draws the print preview toolbar's images, ZYSPPreviewToolBar.bmp: eight
images of 16 x 15 pixels side by side (128 x 15), 24 bits, on the light grey
that toolbar strips treat as transparent. The order is that of the toolbar
resource: print, next page, previous page, one page, two pages, zoom in,
zoom out, close. Run once; the file is committed."""
import os
import struct

WIDTH, HEIGHT = 16, 15

COLOURS = {
    ".": (192, 192, 192),   # transparent
    "#": (0, 0, 0),
    "w": (255, 255, 255),
    "g": (128, 128, 128),
    "b": (0, 0, 160),
    "y": (255, 255, 0),
    "r": (192, 0, 0),
}

PRINT = [
    "................",
    "....#########...",
    "....#wwwwwww#...",
    "....#w#####w#...",
    "....#wwwwwww#...",
    "..#############.",
    ".#ggggggggggg##.",
    ".#############g#",
    ".#gggggggggyy#g#",
    ".#ggggggggggg#g#",
    ".#############g#",
    "..#wwwwwwwww#g#.",
    "..#wwwwwwwww##..",
    "..###########...",
    "................",
]
NEXT = [
    "................",
    "................",
    "......#.........",
    "......##........",
    "......#b#.......",
    "......#bb#......",
    "......#bbb#.....",
    "......#bbbb#....",
    "......#bbb#.....",
    "......#bb#......",
    "......#b#.......",
    "......##........",
    "......#.........",
    "................",
    "................",
]
ONE_PAGE = [
    "................",
    "...#########....",
    "...#wwwwwww##...",
    "...#w#####w#w#..",
    "...#wwwwwwwwww#.",
    "...#w########w#.",
    "...#wwwwwwwwww#.",
    "...#w########w#.",
    "...#wwwwwwwwww#.",
    "...#w########w#.",
    "...#wwwwwwwwww#.",
    "...#w#####wwww#.",
    "...#wwwwwwwwww#.",
    "...############.",
    "................",
]
TWO_PAGES = [
    "................",
    "................",
    "#######.#######.",
    "#wwwww#.#wwwww#.",
    "#w###w#.#w###w#.",
    "#wwwww#.#wwwww#.",
    "#w###w#.#w###w#.",
    "#wwwww#.#wwwww#.",
    "#w###w#.#w###w#.",
    "#wwwww#.#wwwww#.",
    "#w##ww#.#w##ww#.",
    "#wwwww#.#wwwww#.",
    "#######.#######.",
    "................",
    "................",
]
ZOOM_IN = [
    "................",
    "....####........",
    "..##wwww##......",
    "..#wwwwww#......",
    ".#www#www#......",
    ".#www#wwww#.....",
    ".#w#####ww#.....",
    ".#www#wwww#.....",
    "..#ww#www#......",
    "..#wwwwww##.....",
    "...##wwww###....",
    ".....####.###...",
    "...........###..",
    "............##..",
    "................",
]
ZOOM_OUT = [row.replace("www#www", "wwwwwww").replace("www#wwww", "wwwwwwww").replace("ww#www", "wwwwww")
            for row in ZOOM_IN]
CLOSE = [
    "................",
    "................",
    "...##......##...",
    "...###....###...",
    "....###..###....",
    ".....######.....",
    "......####......",
    "......####......",
    ".....######.....",
    "....###..###....",
    "...###....###...",
    "...##......##...",
    "................",
    "................",
    "................",
]


def mirror(image):
    return [row[::-1] for row in image]


IMAGES = [PRINT, NEXT, mirror(NEXT), ONE_PAGE, TWO_PAGES, ZOOM_IN, ZOOM_OUT, CLOSE]


def bitmap():
    width = WIDTH * len(IMAGES)
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(HEIGHT)):   # bottom-up
        row = bytearray()
        for image in IMAGES:
            assert len(image) == HEIGHT and all(len(r) == WIDTH for r in image), image
            for c in image[y]:
                r, g, b = COLOURS[c]
                row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + pixels


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ZYSPPreviewToolBar.bmp")
    with open(out, "wb") as f:
        f.write(bitmap())
