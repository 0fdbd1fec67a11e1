#!/usr/bin/env python3
"""Writes the framework's pictures and cursors: the thumbnail placeholder,
the three images of the autoscroll window (bitmap 905) and the autoscroll
cursors (906 to 925). Run from this folder; the output is committed.

The cursors are cursor images (hot spot, then the DIB with its XOR and AND
masks) kept as RCDATA and made into cursors at run time: a second file of
cursor resources beside the class library's makes the linker fail."""
import math
import os
import struct


def bitmap_file(width, height, pixel):
    """A 24-bit bottom-up BMP; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows.append(row + b"\0" * (stride - len(row)))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    return file_header + info + pixels


def placeholder_pixel(x, y, size=32):
    """A grey frame around a pale mountain scene."""
    if x in (0, size - 1) or y in (0, size - 1):
        return 0x80, 0x80, 0x80
    if y > 20 - abs(x - 12) // 2 and y > 14:
        return 0xA0, 0xC0, 0x90
    return 0xD0, 0xE0, 0xF0


# Directions as (dx, dy) with y growing downwards.
UP, DOWN, LEFT, RIGHT = (0, -1), (0, 1), (-1, 0), (1, 0)


def in_arrow(px, py, cx, cy, direction, tip, base, half):
    """Whether (px, py) lies in the triangle pointing along direction from
    (cx, cy): its tip tip pixels out, its base base pixels out, half wide."""
    dx, dy = direction
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    along = (px - cx) * ux + (py - cy) * uy
    across = -(px - cx) * uy + (py - cy) * ux
    if along < base or along > tip:
        return False
    return abs(across) <= half * (tip - along) / (tip - base)


def in_shape(px, py, cx, cy, arrows, tip, base, half, dot):
    if math.hypot(px - cx, py - cy) <= dot:
        return True
    return any(in_arrow(px, py, cx, cy, a, tip, base, half) for a in arrows)


def origin_image_pixel(arrows):
    """One 26 x 26 image of the autoscroll window: a grey ring, a dot and
    the arrows of the allowed directions."""
    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        r = math.hypot(px - 13, py - 13)
        if 11.5 <= r <= 13:
            return 0x60, 0x60, 0x60
        if in_shape(px, py, 13, 13, arrows, 10.5, 5.5, 4, 2):
            return 0x20, 0x20, 0x20
        return 0xFF, 0xFF, 0xFF
    return pixel


def origin_bitmap():
    """Three images side by side: both directions, horizontal, vertical."""
    images = [origin_image_pixel([UP, DOWN, LEFT, RIGHT]), origin_image_pixel([LEFT, RIGHT]),
              origin_image_pixel([UP, DOWN])]
    return bitmap_file(78, 26, lambda x, y: images[x // 26](x % 26, y))


def cursor_image(arrows):
    """A 32 x 32 monochrome cursor image with its hot spot in the middle: the
    shape black, ringed in white, the rest transparent."""
    size, c = 32, 16
    shape = [[in_shape(x + 0.5, y + 0.5, c, c, arrows, 14.5, 7.5, 5, 2.5) for x in range(size)] for y in range(size)]

    def ring(x, y):
        return not shape[y][x] and any(
            0 <= x + i < size and 0 <= y + j < size and shape[y + j][x + i]
            for i in (-1, 0, 1) for j in (-1, 0, 1))

    xor_rows, and_rows = [], []
    for y in range(size - 1, -1, -1):
        xor_bits = and_bits = 0
        for x in range(size):
            bit = 1 << (31 - x)
            if ring(x, y):
                xor_bits |= bit
            elif not shape[y][x]:
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    return struct.pack("<HH", c, c) + header + palette + b"".join(xor_rows) + b"".join(and_rows)


# The autoscroll cursors: the direction a tick scrolls, or the still cursor
# of the directions allowed. The ids between have the still cursor of both
# directions.
CURSORS = {
    906: [UP], 907: [(1, -1)], 908: [RIGHT], 909: [(1, 1)], 910: [DOWN], 911: [(-1, 1)], 912: [LEFT],
    913: [(-1, -1)], 916: [LEFT, RIGHT], 924: [UP, DOWN],
}


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


write("ThumbnailPlaceholder.bmp", bitmap_file(32, 32, placeholder_pixel))
write("AutoScrollOrigin.bmp", origin_bitmap())
os.makedirs("cursors", exist_ok=True)
for cursor_id in range(906, 926):
    write(f"cursors/AutoScroll{cursor_id}.img", cursor_image(CURSORS.get(cursor_id, [UP, DOWN, LEFT, RIGHT])))
