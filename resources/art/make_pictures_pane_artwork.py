#!/usr/bin/env python3
"""Draws the pictures pane's artwork and writes it beside this script:

- pane_<id>.ico: the pane's button icons at 16 and 32 pixels, drawn anew at
  each size. Ids 199-208 and 213-216 are the themed look (soft colours on a
  light button face), 251-260 and 265-268 the classic look (stronger
  outlines for the grey face), 217-220 the disabled navigation arrows and
  246 the report button of both looks;
- pane_placeholder.bmp (250): the 128 x 128 thumbnail shown until a
  picture's own arrives;
- pane_banner.bmp (2529): the 600 x 100 banner behind an empty list.

Plain Python; it reuses the drawing helpers of make_quillet_artwork.py.
Run it after changing a glyph; the outputs are committed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
from make_quillet_artwork import Canvas, FONT, write_bmp, write_ico  # noqa: E402

FONT.setdefault("G", ["###", "#..", "#.#", "#.#", "###"])

WHITE = (255, 255, 255)
INK = (0, 0, 0)


class Look:
    def __init__(self, frame, sky, hill, sun, plus, minus, arrow, paper, line, weight):
        self.frame, self.sky, self.hill, self.sun = frame, sky, hill, sun
        self.plus, self.minus, self.arrow = plus, minus, arrow
        self.paper, self.line, self.weight = paper, line, weight


THEMED = Look(frame=(70, 100, 150), sky=(150, 200, 245), hill=(60, 160, 80), sun=(250, 200, 40),
              plus=(30, 150, 50), minus=(210, 40, 40), arrow=(40, 110, 210), paper=WHITE,
              line=(120, 130, 150), weight=1)
CLASSIC = Look(frame=(0, 0, 0), sky=(0, 128, 255), hill=(0, 128, 0), sun=(255, 220, 0),
               plus=(0, 128, 0), minus=(192, 0, 0), arrow=(0, 0, 160), paper=WHITE,
               line=(64, 64, 64), weight=2)
DISABLED = Look(frame=(150, 150, 150), sky=(200, 200, 200), hill=(170, 170, 170), sun=(210, 210, 210),
                plus=(150, 150, 150), minus=(150, 150, 150), arrow=(150, 150, 150), paper=(235, 235, 235),
                line=(160, 160, 160), weight=1)


def px(v, s):
    return int(round(v * s))


def picture(c, s, look, x0, y0, x1, y1):
    """A framed landscape: sky, sun and a hill."""
    c.rect(px(x0, s), px(y0, s), px(x1, s), px(y1, s), look.sky)
    w = x1 - x0
    h = y1 - y0
    c.disc((x0 + w * 0.72) * s, (y0 + h * 0.3) * s, max(1.0, w * 0.14 * s), look.sun)
    c.polygon([(x0 * s, y1 * s), ((x0 + w * 0.4) * s, (y0 + h * 0.45) * s),
               ((x0 + w * 0.75) * s, (y0 + h * 0.8) * s), (x1 * s, (y0 + h * 0.6) * s), (x1 * s, y1 * s)],
              look.hill)
    c.frame(px(x0, s), px(y0, s), px(x1, s), px(y1, s), look.frame, max(1, px(look.weight * 0.5, s) or 1))


def sign(c, s, color, minus):
    """A plus or minus badge in the bottom right corner."""
    c.disc(11.5 * s, 11.5 * s, 4.3 * s, WHITE)
    c.disc(11.5 * s, 11.5 * s, 3.6 * s, color)
    c.rect(px(9.5, s), px(11, s), px(14, s), px(12.2, s), WHITE)
    if not minus:
        c.rect(px(11, s), px(9.5, s), px(12.2, s), px(14, s), WHITE)


def curved_arrow(c, s, look, clockwise):
    import math
    color = look.arrow
    width = max(1.5, 1.8 * s)
    cx, cy, r = 8 * s, 8.5 * s, 4.6 * s
    for i in range(0, 271, 6):
        a = math.radians(i + 135)
        b = math.radians(i + 141)
        if i + 6 > 270:
            break
        c.line(cx + r * math.cos(a), cy + r * math.sin(a), cx + r * math.cos(b), cy + r * math.sin(b), color, width)
    # The head at the arc's end, pointing along it.
    end = math.radians(135 + 270 if clockwise else 135)
    ex, ey = cx + r * math.cos(end), cy + r * math.sin(end)
    d = 3.2 * s
    if clockwise:
        c.polygon([(ex - d, ey - d * 0.9), (ex + d, ey - d * 0.9), (ex, ey + d * 0.9)], color)
    else:
        c.polygon([(ex - d * 0.9, ey - d), (ex - d * 0.9, ey + d), (ex + d * 0.9, ey)], color)


def page(c, s, look):
    c.rect(px(3, s), px(1, s), px(13, s), px(15, s), look.paper)
    c.frame(px(3, s), px(1, s), px(13, s), px(15, s), look.frame, max(1, px(look.weight * 0.5, s) or 1))


def triangle(c, s, color, left, x):
    if left:
        c.polygon([(x * s, 8 * s), ((x + 5) * s, 3 * s), ((x + 5) * s, 13 * s)], color)
    else:
        c.polygon([((x + 5) * s, 8 * s), (x * s, 3 * s), (x * s, 13 * s)], color)


GLYPHS = {}


def glyph(name):
    def register(draw):
        GLYPHS[name] = draw
        return draw
    return register


@glyph("preview")
def draw_preview(c, s, look):
    picture(c, s, look, 1, 2, 15, 14)


@glyph("thumbnails")
def draw_thumbnails(c, s, look):
    for x in (1, 9):
        for y in (1, 9):
            picture(c, s, look, x, y, x + 6, y + 6)


@glyph("add")
def draw_add(c, s, look):
    picture(c, s, look, 0, 1, 12, 11)
    sign(c, s, look.plus, False)


@glyph("remove")
def draw_remove(c, s, look):
    picture(c, s, look, 0, 1, 12, 11)
    sign(c, s, look.minus, True)


@glyph("rotate_left")
def draw_rotate_left(c, s, look):
    curved_arrow(c, s, look, False)


@glyph("rotate_right")
def draw_rotate_right(c, s, look):
    curved_arrow(c, s, look, True)


@glyph("grayscale")
def draw_grayscale(c, s, look):
    picture(c, s, look, 1, 2, 15, 14)
    # The right half in gray.
    for y in range(px(2, s), px(14, s)):
        for x in range(px(8, s), px(15, s)):
            r, g, b, a = c.px[y][x]
            v = (r + g + b) // 3
            c.put(x, y, (v, v, v, a))


@glyph("description")
def draw_description(c, s, look):
    picture(c, s, look, 2, 1, 14, 9)
    for i, y in enumerate((11, 13.5)):
        c.rect(px(2, s), px(y, s), px(14 - i * 4, s), px(y, s) + max(1, px(1.2, s)), look.line)


@glyph("show")
def draw_show(c, s, look):
    page(c, s, look)
    picture(c, s, look, 4.5, 3, 11.5, 8.5)
    for y in (10.5, 12.5):
        c.rect(px(5, s), px(y, s), px(11, s), px(y, s) + max(1, px(1, s)), look.line)


@glyph("new_page")
def draw_new_page(c, s, look):
    page(c, s, look)
    c.rect(px(3, s), px(7.5, s), px(13, s), px(8.5, s), look.line)
    c.polygon([(8 * s, 14 * s), (5 * s, 10 * s), (11 * s, 10 * s)], look.arrow)
    c.rect(px(7, s), px(3, s), px(9, s), px(10, s), look.arrow)


@glyph("report")
def draw_report(c, s, look):
    page(c, s, look)
    for y in (3.5, 6, 8.5):
        c.rect(px(5, s), px(y, s), px(11, s), px(y, s) + max(1, px(1, s)), look.line)
    c.polygon([(9 * s, 10 * s), (15 * s, 12.5 * s), (9 * s, 15 * s)], look.plus)


@glyph("first")
def draw_first(c, s, look):
    c.rect(px(3, s), px(3, s), px(5, s), px(13, s), look.arrow)
    triangle(c, s, look.arrow, True, 6)


@glyph("previous")
def draw_previous(c, s, look):
    triangle(c, s, look.arrow, True, 5)


@glyph("next")
def draw_next(c, s, look):
    triangle(c, s, look.arrow, False, 6)


@glyph("last")
def draw_last(c, s, look):
    triangle(c, s, look.arrow, False, 5)
    c.rect(px(11, s), px(3, s), px(13, s), px(13, s), look.arrow)


ORDER = ["preview", "thumbnails", "add", "remove", "rotate_left", "rotate_right", "grayscale",
         "description", "show", "new_page"]
NAVIGATION = ["first", "previous", "next", "last"]

ICONS = {}
for i, name in enumerate(ORDER):
    ICONS[199 + i] = (name, THEMED)
    ICONS[251 + i] = (name, CLASSIC)
for i, name in enumerate(NAVIGATION):
    ICONS[213 + i] = (name, THEMED)
    ICONS[217 + i] = (name, DISABLED)
    ICONS[265 + i] = (name, CLASSIC)
ICONS[246] = ("report", THEMED)


def draw_placeholder():
    c = Canvas(128, 128, (255, 255, 255, 255))
    c.frame(0, 0, 128, 128, (200, 200, 200, 255), 1)
    c.frame(34, 38, 94, 90, (170, 170, 170, 255), 3)
    c.polygon([(37, 87), (56, 60), (70, 76), (80, 66), (91, 87)], (200, 200, 200, 255))
    c.disc(80, 50, 6, (215, 215, 215, 255))
    return c


def draw_banner():
    c = Canvas(600, 100, (255, 255, 255, 255))
    text = "INSERT OR DRAG IMAGES HERE"
    scale = 4
    width = len(text) * 4 * scale - scale
    c.text((600 - width) // 2, 40, text, (160, 170, 190, 255), scale)
    c.rect(100, 74, 500, 76, (210, 215, 225, 255))
    return c


def main():
    for icon_id, (name, look) in sorted(ICONS.items()):
        canvases = []
        for size in (16, 32):
            c = Canvas(size, size)
            GLYPHS[name](c, size / 16.0, look)
            canvases.append(c)
        write_ico(os.path.join(HERE, "pane_%d.ico" % icon_id), canvases)
    write_bmp(os.path.join(HERE, "pane_placeholder.bmp"), draw_placeholder())
    write_bmp(os.path.join(HERE, "pane_banner.bmp"), draw_banner())


if __name__ == "__main__":
    main()
