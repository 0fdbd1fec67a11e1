#!/usr/bin/env python3
"""Writes the button image editor's artwork: the tool bar bitmap (nine 16 x 15
images: fill, pencil, pick colour, line, rectangle, ellipse, copy, paste,
clear; 24 bits per pixel on light grey, which the bar shows as the face) and
the six tool cursors (16140 to 16145) as cursor images: hot spot, then the
DIB with its XOR and AND masks, kept as raw data and made into cursors at run
time, as the other cursors of the program are. Run from this folder; the
output is committed."""
import os
import struct

# '#' black, '+' dark grey, 'w' white, 'b' blue, 'r' red, 'y' yellow,
# anything else light grey (the background).
COLOURS = {"#": (0, 0, 0), "+": (128, 128, 128), "w": (255, 255, 255), "b": (0, 0, 255),
           "r": (255, 0, 0), "y": (255, 255, 0)}
BACKGROUND = (192, 192, 192)

FILL = [
    "................",
    "......##........",
    ".....#..#.......",
    ".....#.###......",
    ".....##ww##.....",
    "....#wwwwww#....",
    "...#wwwwwwww#...",
    "..#wwwwwwwww#b..",
    "...#wwwwwww#bb..",
    "....#wwwww#.bb..",
    ".....#www#..bb..",
    "......#w#...b...",
    ".......#........",
    "................",
    "................",
]
PENCIL = [
    "................",
    "...........##...",
    "..........#rr#..",
    ".........#yrr#..",
    "........#yy##...",
    ".......#yy#y#...",
    "......#yy#y#....",
    ".....#yy#y#.....",
    "....#yy#y#......",
    "....#w#y#.......",
    "...#ww##........",
    "...#w##.........",
    "...###..........",
    "................",
    "................",
]
PICK = [
    "................",
    "............##..",
    "...........####.",
    "..........#####.",
    "........#####...",
    ".........###....",
    "........#w#.#...",
    ".......#w#......",
    "......#w#.......",
    ".....#w#........",
    "....#w#.........",
    "...#w#..........",
    "..##............",
    "..#.............",
    "................",
]
LINE = [
    "................",
    "................",
    "............##..",
    "...........##...",
    "..........##....",
    ".........##.....",
    "........##......",
    ".......##.......",
    "......##........",
    ".....##.........",
    "....##..........",
    "...##...........",
    "..##............",
    "................",
    "................",
]
RECTANGLE = [
    "................",
    "................",
    "................",
    "..############..",
    "..#..........#..",
    "..#..........#..",
    "..#..........#..",
    "..#..........#..",
    "..#..........#..",
    "..#..........#..",
    "..#..........#..",
    "..############..",
    "................",
    "................",
    "................",
]
ELLIPSE = [
    "................",
    "................",
    "................",
    "......####......",
    "....##....##....",
    "...#........#...",
    "..#..........#..",
    "..#..........#..",
    "..#..........#..",
    "...#........#...",
    "....##....##....",
    "......####......",
    "................",
    "................",
    "................",
]
COPY = [
    "................",
    "#######.........",
    "#wwwww#.........",
    "#w###w#.........",
    "#wwwww#.........",
    "#w###w########..",
    "#wwwww#wwwwww#..",
    "#w####w#####w#..",
    "#wwwww#wwwwww#..",
    "#######w####w#..",
    "......#wwwwww#..",
    "......#w####w#..",
    "......#wwwwww#..",
    "......########..",
    "................",
]
PASTE = [
    "................",
    "....####........",
    "#####ww#####....",
    "#yyy#ww#yyy#....",
    "#yy######yy#....",
    "#yyyyyyyyyy#....",
    "#yyyyy########..",
    "#yyyyy#wwwwww#..",
    "#yyyyy#w####w#..",
    "#yyyyy#wwwwww#..",
    "#yyyyy#w####w#..",
    "#yyyyy#wwwwww#..",
    "#######w####w#..",
    "......########..",
    "................",
]
CLEAR = [
    "................",
    "..##########....",
    "..#wwwwwwww##...",
    "..#wwwwwwww#w#..",
    "..#wwwwwwww####.",
    "..#r.....r.www#.",
    "..#.r...r..www#.",
    "..#..r.r...www#.",
    "..#...r....www#.",
    "..#..r.r...www#.",
    "..#.r...r..www#.",
    "..#r.....r.www#.",
    "..#wwwwwwwwwww#.",
    "..#############.",
    "................",
]
IMAGES = [FILL, PENCIL, PICK, LINE, RECTANGLE, ELLIPSE, COPY, PASTE, CLEAR]
IMAGE_WIDTH, HEIGHT = 16, 15


def toolbar_bitmap():
    width = IMAGE_WIDTH * len(IMAGES)
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in range(HEIGHT - 1, -1, -1):   # bottom-up
        line = bytearray()
        for image in IMAGES:
            assert len(image) == HEIGHT and all(len(r) == IMAGE_WIDTH for r in image)
            for c in image[y]:
                r, g, b = COLOURS.get(c, BACKGROUND)
                line += bytes((b, g, r))
        rows += bytes(line) + b"\0" * (row_bytes - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, HEIGHT, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    return file_header + header + rows


# Cursors: an arrow-less cross hair for the shapes, the tool's picture beside
# it, or the tool itself with its point as the hot spot. '#' black, 'w'
# white, anything else transparent; rows from the top.
def blank():
    return [[" "] * 32 for _ in range(32)]


def cross(grid, cx, cy):
    for d in range(-7, 8):
        if abs(d) > 1:
            grid[cy][cx + d] = "#"
            grid[cy + d][cx] = "#"
    for d in range(-8, 9):   # a white ring around the black strokes
        for (x, y) in ((cx + d, cy - 1), (cx + d, cy + 1), (cx - 1, cy + d), (cx + 1, cy + d)):
            if grid[y][x] == " " and abs(d) > 0:
                grid[y][x] = "w"


def stamp(grid, art, left, top):
    for j, row in enumerate(art):
        for i, c in enumerate(row):
            if c != ".":
                grid[top + j][left + i] = "#" if c in "#+rby" else "w"


def outline(grid):
    """White around every black pixel, so the cursor shows on dark images."""
    marks = []
    for y in range(32):
        for x in range(32):
            if grid[y][x] == " " and any(0 <= x + i < 32 and 0 <= y + j < 32 and grid[y + j][x + i] == "#"
                                         for i in (-1, 0, 1) for j in (-1, 0, 1)):
                marks.append((x, y))
    for x, y in marks:
        grid[y][x] = "w"


def shape_cursor(art):
    grid = blank()
    cross(grid, 8, 8)
    stamp(grid, art, 13, 13)
    outline(grid)
    return grid, (8, 8)


def tool_cursor(art, hotspot):
    grid = blank()
    stamp(grid, art, 0, 0)
    outline(grid)
    return grid, hotspot


def cursor_image(grid, hotspot):
    size = 32
    xor_rows, and_rows = [], []
    for y in range(size - 1, -1, -1):
        xor_bits = and_bits = 0
        for x in range(size):
            bit = 1 << (31 - x)
            if grid[y][x] == "w":
                xor_bits |= bit
            elif grid[y][x] == " ":
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    return struct.pack("<HH", *hotspot) + header + palette + b"".join(xor_rows) + b"".join(and_rows)


CURSORS = {
    16140: shape_cursor(RECTANGLE),
    16141: shape_cursor(ELLIPSE),
    16142: tool_cursor(FILL, (13, 10)),
    16143: shape_cursor(LINE),
    16144: tool_cursor(PENCIL, (3, 12)),
    16145: tool_cursor(PICK, (2, 13)),
}


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


write("ZYSPImageEditorTools.bmp", toolbar_bitmap())
os.makedirs("cursors", exist_ok=True)
for cursor_id, (grid, hotspot) in CURSORS.items():
    write(f"cursors/ImageEditor{cursor_id}.img", cursor_image(grid, hotspot))
