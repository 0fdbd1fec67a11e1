#!/usr/bin/env python3
"""Draws the report wizard's artwork and writes it beside this script:

- wizard_<id>.ico (235-242): the structure page's section buttons at 16 and
  32 pixels: add, add below, remove, move up, down, left, right, rename;
- wizard_137.bmp, wizard_138.bmp, wizard_139.bmp: the 120 x 300 side
  pictures of the three pages (a template, an outline, pictures).

Plain Python; it reuses the drawing helpers of make_quillet_artwork.py.
Run it after changing a glyph; the outputs are committed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
from make_quillet_artwork import Canvas, write_bmp, write_ico  # noqa: E402

WHITE = (255, 255, 255)
INK = (40, 50, 70)
ROW = (70, 120, 200)
NEW = (30, 150, 50)
GONE = (210, 40, 40)
ARROW = (40, 110, 210)
PEN = (230, 150, 30)


def rows(c, s, marked, indent_marked=0):
    """Three outline rows; the marked one in the accent colour."""
    for i in range(3):
        y = 2 + i * 4.5
        indent = indent_marked if i == marked else (0 if i == 0 else 3)
        color = NEW if i == marked else ROW
        c.rect(int((1 + indent) * s), int(y * s), int((4 + indent) * s), int((y + 3) * s), color)
        c.rect(int((5 + indent) * s), int((y + 1) * s), int(10 * s), int((y + 2) * s), INK)


def badge(c, s, color, minus):
    c.disc(12 * s, 12 * s, 3.8 * s, WHITE)
    c.disc(12 * s, 12 * s, 3.2 * s, color)
    c.rect(int(10.2 * s), int(11.5 * s), int(13.9 * s), int(12.6 * s), WHITE)
    if not minus:
        c.rect(int(11.5 * s), int(10.2 * s), int(12.6 * s), int(13.9 * s), WHITE)


def arrow(c, s, direction):
    cx, cy = 12 * s, 11 * s
    k = s
    shapes = {
        "up": [(0, -4), (3.5, -0.5), (1.2, -0.5), (1.2, 4), (-1.2, 4), (-1.2, -0.5), (-3.5, -0.5)],
        "down": [(0, 4), (3.5, 0.5), (1.2, 0.5), (1.2, -4), (-1.2, -4), (-1.2, 0.5), (-3.5, 0.5)],
        "left": [(-4, 0), (-0.5, -3.5), (-0.5, -1.2), (4, -1.2), (4, 1.2), (-0.5, 1.2), (-0.5, 3.5)],
        "right": [(4, 0), (0.5, -3.5), (0.5, -1.2), (-4, -1.2), (-4, 1.2), (0.5, 1.2), (0.5, 3.5)],
    }
    c.polygon([(cx + x * k, cy + y * k) for x, y in shapes[direction]], ARROW)


def add(c, s):
    rows(c, s, 1, 0)
    badge(c, s, NEW, False)


def add_below(c, s):
    rows(c, s, 1, 3)
    badge(c, s, NEW, False)


def remove(c, s):
    rows(c, s, -1)
    badge(c, s, GONE, True)


def mover(direction):
    def draw(c, s):
        rows(c, s, -1)
        arrow(c, s, direction)
    return draw


def rename(c, s):
    rows(c, s, -1)
    c.polygon([(8 * s, 15 * s), (8.5 * s, 12.5 * s), (14 * s, 7 * s), (15.5 * s, 8.5 * s), (10 * s, 14 * s)], PEN)
    c.line(8 * s, 15 * s, 9.5 * s, 14.5 * s, INK, max(1, int(s)))


ICONS = {235: add, 236: add_below, 237: remove, 238: mover("up"), 239: mover("down"),
         240: mover("left"), 241: mover("right"), 242: rename}


def side(draw):
    """The band at a wizard page's left: a soft gradient, the page's sketch."""
    c = Canvas(120, 300)
    for y in range(300):
        t = y / 299.0
        color = (int(40 + 50 * t), int(80 + 70 * t), int(150 + 70 * t))
        c.rect(0, y, 120, y + 1, color)
    draw(c)
    return c


def sheet(c, x0, y0, x1, y1):
    c.rect(x0 + 4, y0 + 4, x1 + 4, y1 + 4, (20, 40, 80))
    c.rect(x0, y0, x1, y1, WHITE)
    c.frame(x0, y0, x1, y1, INK)


def template_side(c):
    sheet(c, 24, 60, 96, 156)
    c.rect(32, 70, 88, 78, ROW)
    for i in range(6):
        c.rect(32, 88 + i * 9, 88 - (i % 3) * 10, 91 + i * 9, (150, 160, 180))
    sheet(c, 30, 170, 102, 266)
    c.rect(38, 180, 94, 188, NEW)
    for i in range(6):
        c.rect(38, 198 + i * 9, 94 - (i % 2) * 14, 201 + i * 9, (150, 160, 180))


def outline_side(c):
    sheet(c, 16, 60, 104, 250)
    for i, indent in enumerate((0, 12, 12, 24, 0, 12, 0)):
        y = 74 + i * 24
        c.rect(26 + indent, y, 38 + indent, y + 12, NEW if i == 3 else ROW)
        c.rect(42 + indent, y + 5, 94, y + 8, INK)


def pictures_side(c):
    for i, (x, y) in enumerate(((18, 62), (54, 110), (22, 170), (58, 214))):
        sheet(c, x, y, x + 46, y + 40)
        c.rect(x + 4, y + 4, x + 42, y + 36, (150, 200, 245))
        c.disc(x + 32, y + 13, 5, (250, 200, 40))
        c.polygon([(x + 4, y + 36), (x + 18, y + 18), (x + 30, y + 30), (x + 42, y + 22), (x + 42, y + 36)],
                  (60, 160, 80))


def main():
    for icon_id, draw in sorted(ICONS.items()):
        canvases = []
        for size in (16, 32):
            c = Canvas(size, size)
            draw(c, size / 16.0)
            canvases.append(c)
        write_ico(os.path.join(HERE, "wizard_%d.ico" % icon_id), canvases)
    for bitmap_id, draw in ((137, template_side), (138, outline_side), (139, pictures_side)):
        write_bmp(os.path.join(HERE, "wizard_%d.bmp" % bitmap_id), side(draw))


if __name__ == "__main__":
    main()
