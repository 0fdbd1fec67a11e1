#!/usr/bin/env python3
"""Draws the navigation images of the HTML report: back.png and next.png
(48 x 48, a white arrow on a green rounded square) and blank.gif (a
transparent 1 x 1 GIF). Run once; the files are committed."""
import struct
import zlib

SIZE = 48
RADIUS = 9
GREEN = (46, 139, 58, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def inside_rounded_square(x, y):
    cx = min(max(x, RADIUS), SIZE - 1 - RADIUS)
    cy = min(max(y, RADIUS), SIZE - 1 - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def inside_right_arrow(x, y):
    # Shaft from x 10 to 26, rows 20 to 27; head from x 24 to 38.
    if 10 <= x <= 26 and 20 <= y <= 27:
        return True
    if 24 <= x <= 38:
        half = (38 - x) * 14 / 14
        return abs(y - 23.5) <= half
    return False


def pixel(x, y, pointing_left):
    if not inside_rounded_square(x, y):
        return CLEAR
    ax = SIZE - 1 - x if pointing_left else x
    return WHITE if inside_right_arrow(ax, y) else GREEN


def png(pointing_left):
    rows = b''
    for y in range(SIZE):
        rows += b'\0' + b''.join(bytes(pixel(x, y, pointing_left)) for x in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9))
            + chunk(b'IEND', b''))


# GIF89a, 1 x 1, a two-colour table, colour 0 transparent, one pixel of colour 0.
BLANK_GIF = (b'GIF89a' + struct.pack('<HHBBB', 1, 1, 0x80, 0, 0) + b'\xff\xff\xff\x00\x00\x00'
             + b'\x21\xf9\x04\x01\x00\x00\x00\x00'
             + b'\x2c' + struct.pack('<HHHHB', 0, 0, 1, 1, 0) + b'\x02\x02\x44\x01\x00' + b'\x3b')

if __name__ == '__main__':
    with open('back.png', 'wb') as f:
        f.write(png(True))
    with open('next.png', 'wb') as f:
        f.write(png(False))
    with open('blank.gif', 'wb') as f:
        f.write(BLANK_GIF)
