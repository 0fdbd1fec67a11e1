#!/usr/bin/env python3
"""Draws the icons of the watermark dialog's nine place buttons and writes
them beside this script as watermark_<id>.ico, at 16 and 32 pixels.

Each icon is a portrait page with a mark at the place it stands for: top,
middle or bottom row, left, centre or right column. Ids 226-234 are the
themed look (soft colours), 269-277 the classic look (black outline, strong
colours). Place i uses id 226 + i and 269 + i.

Plain Python; it reuses the drawing helpers of make_quillet_artwork.py.
Run it after changing a glyph; the outputs are committed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
from make_quillet_artwork import Canvas, write_ico  # noqa: E402

THEMED = {"edge": (90, 115, 160), "paper": (255, 255, 255), "lines": (200, 208, 222), "mark": (40, 120, 215)}
CLASSIC = {"edge": (0, 0, 0), "paper": (255, 255, 255), "lines": (170, 170, 170), "mark": (192, 0, 0)}


def draw(c, s, look, place):
    """A page of 10 x 14 units in a 16-unit square, with a 3 x 3 unit mark."""
    def p(v):
        return int(round(v * s))
    x0, y0, x1, y1 = 3, 1, 13, 15
    c.rect(p(x0), p(y0), p(x1), p(y1), look["paper"])
    # Faint text lines, so the page reads as a page.
    for row in range(4, 13, 2):
        c.rect(p(x0 + 2), p(row), p(x1 - 2), p(row) + max(1, p(0.5)), look["lines"])
    c.frame(p(x0), p(y0), p(x1), p(y1), look["edge"], max(1, p(0.5)))
    column, row = place % 3, place // 3
    mx = (4.2, 6.5, 8.8)[column]
    my = (2.2, 6.5, 10.8)[row]
    c.rect(p(mx), p(my), p(mx + 3), p(my + 3), look["mark"])


def main():
    for first, look in ((226, THEMED), (269, CLASSIC)):
        for place in range(9):
            canvases = []
            for size in (16, 32):
                c = Canvas(size, size)
                draw(c, size / 16.0, look, place)
                canvases.append(c)
            write_ico(os.path.join(HERE, "watermark_%d.ico" % (first + place)), canvases)


if __name__ == "__main__":
    main()
