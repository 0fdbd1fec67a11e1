#!/usr/bin/env python3
"""Draws the program's artwork and writes it beside this script:

- toolbar128.bmp, toolbar129.bmp, toolbar130.bmp: one 16 x 16 image per
  button of ../toolbars.txt, in order, 24 bits per pixel, the toolkit's
  transparent colour (192, 192, 192) around the glyphs;
- quillet.ico (128, the program), document.ico (131, a report) and
  template.ico (140, a report template), each at 16, 32 and 48 pixels,
  32-bit with alpha, drawn anew at every size;
- splash.bmp (133): the start-up picture, 400 x 250.

Plain Python, no libraries. Run it after changing a glyph; the outputs are
committed."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
BACK = (192, 192, 192)   # transparent colour of the toolbar strips


class Canvas:
    """RGBA pixels, drawing in a unit square scaled to the canvas size."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [[fill for _ in range(width)] for _ in range(height)]

    def put(self, x, y, color):
        if 0 <= x < self.w and 0 <= y < self.h:
            if len(color) == 3:
                color = color + (255,)
            self.px[y][x] = color

    def rect(self, x0, y0, x1, y1, color):
        """Fills [x0, x1) x [y0, y1) in pixels."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, color)

    def frame(self, x0, y0, x1, y1, color, width=1):
        self.rect(x0, y0, x1, y0 + width, color)
        self.rect(x0, y1 - width, x1, y1, color)
        self.rect(x0, y0, x0 + width, y1, color)
        self.rect(x1 - width, y0, x1, y1, color)

    def line(self, x0, y0, x1, y1, color, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            half = width / 2
            self.rect(int(round(x - half + 0.01)), int(round(y - half + 0.01)),
                      int(round(x - half + 0.01)) + max(1, int(width)),
                      int(round(y - half + 0.01)) + max(1, int(width)), color)

    def polygon(self, points, color):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(math.ceil(max(ys))) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, color)

    def disc(self, cx, cy, r, color):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, color)

    def text(self, x, y, s, color, scale=1):
        for ch in s:
            rows = FONT[ch]
            for j, row in enumerate(rows):
                for i, bit in enumerate(row):
                    if bit == "#":
                        self.rect(x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale, color)
            x += (len(rows[0]) + 1) * scale


# A 3 x 5 font for the few letters the glyphs carry.
FONT = {
    "A": ["###", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "F": ["###", "#..", "##.", "#..", "#.."],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"],
    "P": ["##.", "#.#", "##.", "#..", "#.."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "Q": ["###", "#.#", "#.#", "###", "..#"],
    "?": ["###", "..#", ".##", "...", ".#."],
    "+": ["...", ".#.", "###", ".#.", "..."],
    "-": ["...", "...", "###", "...", "..."],
    "S": ["###", "#..", "###", "..#", "###"],
    "E": ["###", "#..", "##.", "#..", "###"],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "N": ["#.#", "###", "###", "###", "#.#"],
    "W": ["#.#", "#.#", "###", "###", "#.#"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    " ": ["...", "...", "...", "...", "..."],
}

INK = (0, 0, 0)
NAVY = (0, 0, 128)
BLUE = (30, 90, 200)
RED = (200, 30, 30)
GREEN = (20, 140, 40)
YELLOW = (240, 200, 40)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
ORANGE = (230, 120, 20)


def page(c, x0=3, y0=1, x1=13, y1=15, fold=True):
    c.rect(x0, y0, x1, y1, WHITE)
    c.frame(x0, y0, x1, y1, INK)
    if fold:
        c.polygon([(x1 - 4, y0), (x1, y0 + 4), (x1 - 4, y0 + 4)], (200, 200, 200))
        c.line(x1 - 4, y0, x1 - 4, y0 + 4, INK)


def arrow(c, direction, color, cx=8, cy=8):
    shapes = {
        "up": [(cx, cy - 6), (cx + 5, cy - 1), (cx + 2, cy - 1), (cx + 2, cy + 6), (cx - 2, cy + 6), (cx - 2, cy - 1), (cx - 5, cy - 1)],
        "down": [(cx, cy + 6), (cx + 5, cy + 1), (cx + 2, cy + 1), (cx + 2, cy - 6), (cx - 2, cy - 6), (cx - 2, cy + 1), (cx - 5, cy + 1)],
        "left": [(cx - 6, cy), (cx - 1, cy - 5), (cx - 1, cy - 2), (cx + 6, cy - 2), (cx + 6, cy + 2), (cx - 1, cy + 2), (cx - 1, cy + 5)],
        "right": [(cx + 6, cy), (cx + 1, cy - 5), (cx + 1, cy - 2), (cx - 6, cy - 2), (cx - 6, cy + 2), (cx + 1, cy + 2), (cx + 1, cy + 5)],
    }
    c.polygon(shapes[direction], color)


def tree_rows(c, rows):
    """Rows of a small tree: (indent, colour) each."""
    for i, (indent, color) in enumerate(rows):
        y = 2 + i * 4
        c.rect(2 + indent, y, 6 + indent, y + 3, color)
        c.rect(7 + indent, y + 1, 14, y + 2, GREY)


def text_lines(c, align):
    widths = [12, 8, 10, 6]
    for i, w in enumerate(widths):
        x = {"left": 2, "centre": 8 - w // 2, "right": 14 - w}[align]
        c.rect(x, 3 + i * 3, x + w, 4 + i * 3, INK)


def glyph(command):
    c = Canvas(16, 16, BACK + (255,))
    if command == 57600:     # new
        page(c)
        c.disc(12, 4, 2.5, YELLOW)
    elif command == 57601:   # open
        c.polygon([(1, 5), (6, 5), (7, 6), (13, 6), (13, 14), (1, 14)], (220, 180, 60))
        c.polygon([(3, 9), (15, 9), (13, 14), (1, 14)], YELLOW)
        c.line(1, 14, 13, 14, INK)
    elif command == 57603:   # save
        c.rect(2, 2, 14, 14, NAVY)
        c.rect(4, 2, 12, 7, WHITE)
        c.rect(5, 10, 11, 14, GREY)
    elif command == 57635:   # cut
        c.line(5, 2, 10, 10, INK)
        c.line(11, 2, 6, 10, INK)
        c.disc(5, 12, 2.5, RED)
        c.disc(11, 12, 2.5, RED)
    elif command == 57634:   # copy
        page(c, 1, 1, 10, 11, False)
        page(c, 6, 5, 15, 15, False)
    elif command == 57637:   # paste
        c.rect(2, 3, 12, 15, (160, 110, 40))
        c.rect(5, 1, 9, 4, GREY)
        page(c, 7, 7, 15, 15, False)
    elif command == 57643:   # undo
        arrow(c, "left", BLUE)
    elif command == 57644:   # redo
        arrow(c, "right", BLUE)
    elif command == 57607:   # print
        c.rect(4, 1, 12, 6, WHITE)
        c.frame(4, 1, 12, 6, INK)
        c.rect(1, 6, 15, 12, GREY)
        c.frame(1, 6, 15, 12, INK)
        c.rect(4, 11, 12, 15, WHITE)
        c.frame(4, 11, 12, 15, INK)
    elif command == 57609:   # print preview
        page(c, 1, 1, 11, 15, False)
        c.disc(10, 9, 4, BLUE)
        c.disc(10, 9, 2.5, WHITE)
        c.line(13, 12, 15, 15, INK, 2)
    elif command == 32837:   # PDF report
        page(c)
        c.text(3, 6, "PDF", RED)
        c.rect(3, 12, 13, 13, RED)
    elif command == 32838:   # HTML report
        page(c)
        c.text(4, 5, "HT", BLUE)
        c.disc(8, 12, 2, GREEN)
    elif command == 32839:   # PowerPoint report
        page(c)
        c.text(4, 5, "PP", ORANGE)
        c.rect(4, 11, 12, 14, ORANGE)
    elif command == 32795:   # document properties
        page(c)
        for i in range(3):
            c.rect(5, 5 + i * 3, 7, 7 + i * 3, GREEN)
            c.rect(8, 6 + i * 3, 12, 7 + i * 3, INK)
    elif command == 32856:   # add folder to the gallery
        c.polygon([(1, 4), (6, 4), (7, 5), (12, 5), (12, 13), (1, 13)], (220, 180, 60))
        c.rect(10, 8, 16, 10, GREEN)
        c.rect(12, 6, 14, 12, GREEN)
    elif command == 57670:   # help
        c.disc(8, 8, 7, BLUE)
        c.text(4, 3, "?", WHITE, 2)
    elif command == 32806:   # add section
        tree_rows(c, [(0, NAVY), (0, GREEN)])
        c.rect(10, 11, 16, 13, GREEN)
        c.rect(12, 9, 14, 15, GREEN)
    elif command == 32807:   # add subsection
        tree_rows(c, [(0, NAVY), (4, GREEN)])
        c.rect(10, 11, 16, 13, GREEN)
        c.rect(12, 9, 14, 15, GREEN)
    elif command == 32808:   # remove section
        tree_rows(c, [(0, NAVY), (0, RED)])
        c.line(9, 9, 15, 15, RED, 2)
        c.line(15, 9, 9, 15, RED, 2)
    elif command == 32813:
        arrow(c, "up", GREEN)
    elif command == 32814:
        arrow(c, "down", GREEN)
    elif command == 32811:
        arrow(c, "left", GREEN)
    elif command == 32812:
        arrow(c, "right", GREEN)
    elif command == 32819:   # expand all
        tree_rows(c, [(0, NAVY), (3, NAVY), (6, NAVY)])
        c.frame(0, 0, 16, 16, GREY)
    elif command == 32835:   # rename
        c.rect(1, 5, 15, 11, WHITE)
        c.frame(1, 5, 15, 11, INK)
        c.rect(3, 7, 9, 9, NAVY)
        c.rect(10, 3, 11, 13, INK)
    elif command == 32853:   # font name
        c.text(1, 3, "F", INK, 2)
        c.text(9, 8, "A", BLUE)
    elif command == 32842:   # font size
        c.text(1, 5, "A", INK, 2)
        c.text(9, 9, "A", INK)
    elif command == 32843:
        c.text(3, 3, "B", INK, 2)
        c.text(4, 3, "B", INK, 2)
    elif command == 32844:   # italic: a slanted stroke
        c.line(10, 3, 6, 13, INK, 2)
        c.rect(7, 3, 13, 4, INK)
        c.rect(3, 12, 9, 13, INK)
    elif command == 32845:
        c.text(3, 1, "U", INK, 2)
        c.rect(2, 13, 14, 14, INK)
    elif command == 32848:
        text_lines(c, "left")
    elif command == 32849:
        text_lines(c, "centre")
    elif command == 32850:
        text_lines(c, "right")
    elif command == 32879:   # grow the font
        c.text(1, 4, "A", INK, 2)
        c.text(9, 2, "+", GREEN, 2)
    elif command == 32880:   # shrink the font
        c.text(1, 4, "A", INK, 2)
        c.text(9, 2, "-", RED, 2)
    elif command == 32846:   # text colour
        c.text(3, 1, "A", INK, 2)
        c.rect(1, 12, 15, 15, RED)
    elif command == 32796:   # text properties
        c.rect(1, 2, 15, 14, WHITE)
        c.frame(1, 2, 15, 14, INK)
        c.rect(1, 2, 15, 5, NAVY)
        c.text(3, 6, "A", INK)
        c.rect(8, 8, 13, 9, INK)
        c.rect(8, 11, 13, 12, INK)
    else:
        raise SystemExit("no glyph for command %d" % command)
    return c


def read_toolbars():
    bars = []
    with open(os.path.join(HERE, "..", "toolbars.txt")) as source:
        for line in source:
            line = line.split("#")[0].split()
            if line:
                bars.append((int(line[0]), [int(v) for v in line[1:] if int(v) != 0]))
    return bars


def write_bmp(path, canvas, background=None):
    """24 bits per pixel, bottom-up; alpha composed over background."""
    row_bytes = (canvas.w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in reversed(range(canvas.h)):
        row = bytearray()
        for x in range(canvas.w):
            r, g, b, a = canvas.px[y][x]
            if background and a < 255:
                r = (r * a + background[0] * (255 - a)) // 255
                g = (g * a + background[1] * (255 - a)) // 255
                b = (b * a + background[2] * (255 - a)) // 255
            row += bytes((b, g, r))
        data += row + b"\0" * (row_bytes - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    with open(path, "wb") as out:
        out.write(file_header + header + data)


def write_ico(path, canvases):
    """One 32-bit image with alpha and an AND mask per canvas."""
    images = []
    for c in canvases:
        xor = bytearray()
        for y in reversed(range(c.h)):
            for x in range(c.w):
                r, g, b, a = c.px[y][x]
                xor += bytes((b, g, r, a))
        mask_row = (c.w + 31) // 32 * 4
        mask = bytearray()
        for y in reversed(range(c.h)):
            bits = bytearray(mask_row)
            for x in range(c.w):
                if c.px[y][x][3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, c.w, c.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((c.w, header + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


def scaled(size, draw):
    c = Canvas(size, size)
    draw(c, size / 48.0)
    return c


def draw_program(c, s):
    # A report page with a blue quill across it.
    c.rect(int(8 * s), int(4 * s), int(36 * s), int(44 * s), WHITE)
    c.frame(int(8 * s), int(4 * s), int(36 * s), int(44 * s), INK, max(1, int(2 * s)))
    for i in range(4):
        y = int((12 + i * 7) * s)
        c.rect(int(13 * s), y, int(31 * s), y + max(1, int(2 * s)), GREY)
    c.polygon([(44 * s, 2 * s), (47 * s, 6 * s), (22 * s, 36 * s), (17 * s, 40 * s), (19 * s, 33 * s)], BLUE)
    c.line(20 * s, 37 * s, 43 * s, 5 * s, NAVY, max(1, int(s)))
    if c.w >= 32:
        c.text(int(10 * s), int(34 * s), "Q", RED, max(1, int(2 * s)))


def draw_document(c, s):
    # A page holding a picture and two lines of text.
    c.rect(int(8 * s), int(2 * s), int(40 * s), int(46 * s), WHITE)
    c.frame(int(8 * s), int(2 * s), int(40 * s), int(46 * s), INK, max(1, int(2 * s)))
    c.rect(int(13 * s), int(8 * s), int(35 * s), int(26 * s), (120, 180, 240))
    c.polygon([(13 * s, 26 * s), (21 * s, 15 * s), (28 * s, 22 * s), (31 * s, 19 * s), (35 * s, 26 * s)], GREEN)
    c.disc(30 * s, 12 * s, 3 * s, YELLOW)
    for i in range(2):
        y = int((31 + i * 6) * s)
        c.rect(int(13 * s), y, int(35 * s), y + max(1, int(2 * s)), INK)


def draw_template(c, s):
    # A page of dashed placeholder boxes with an orange corner.
    c.rect(int(8 * s), int(2 * s), int(40 * s), int(46 * s), (255, 250, 230))
    c.frame(int(8 * s), int(2 * s), int(40 * s), int(46 * s), INK, max(1, int(2 * s)))
    for (x0, y0, x1, y1) in [(13, 7, 35, 22), (13, 27, 22, 41), (26, 27, 35, 41)]:
        step = max(2, int(3 * s))
        for x in range(int(x0 * s), int(x1 * s), step * 2):
            c.rect(x, int(y0 * s), x + step, int(y0 * s) + 1, BLUE)
            c.rect(x, int(y1 * s) - 1, x + step, int(y1 * s), BLUE)
        for y in range(int(y0 * s), int(y1 * s), step * 2):
            c.rect(int(x0 * s), y, int(x0 * s) + 1, y + step, BLUE)
            c.rect(int(x1 * s) - 1, y, int(x1 * s), y + step, BLUE)
    c.polygon([(40 * s, 34 * s), (40 * s, 46 * s), (28 * s, 46 * s)], ORANGE)


def draw_splash():
    w, h = 400, 250
    c = Canvas(w, h)
    for y in range(h):
        t = y / h
        color = (int(20 + 30 * t), int(60 + 60 * t), int(140 + 80 * t), 255)
        c.rect(0, y, w, y + 1, color)
    # Three report pages fanned out, each with a picture.
    for i, (x, y) in enumerate([(40, 60), (80, 45), (120, 30)]):
        c.rect(x + 4, y + 4, x + 104, y + 144, (0, 0, 40))
        c.rect(x, y, x + 100, y + 140, WHITE)
        c.frame(x, y, x + 100, y + 140, INK)
        c.rect(x + 10, y + 12, x + 90, y + 70, (120 + 40 * i, 180, 240 - 40 * i))
        c.disc(x + 70, y + 28, 8, YELLOW)
        c.polygon([(x + 10, y + 70), (x + 40, y + 35), (x + 60, y + 55), (x + 70, y + 45), (x + 90, y + 70)], GREEN)
        for j in range(5):
            c.rect(x + 10, y + 82 + j * 10, x + 90 - (j % 2) * 20, y + 85 + j * 10, GREY)
    c.polygon([(380, 20), (392, 32), (250, 200), (236, 212), (242, 194)], WHITE)
    c.line(242, 206, 386, 26, (180, 200, 255), 2)
    c.text(250, 215, "TESSAFORM QUILLET", WHITE, 2)
    return c


def main():
    for bar, commands in read_toolbars():
        strip = Canvas(16 * len(commands), 16, BACK + (255,))
        for i, command in enumerate(commands):
            g = glyph(command)
            for y in range(16):
                for x in range(16):
                    strip.px[y][16 * i + x] = g.px[y][x]
        write_bmp(os.path.join(HERE, "toolbar%d.bmp" % bar), strip)
    for name, draw in [("quillet.ico", draw_program), ("document.ico", draw_document), ("template.ico", draw_template)]:
        write_ico(os.path.join(HERE, name), [scaled(size, draw) for size in (16, 32, 48)])
    write_bmp(os.path.join(HERE, "splash.bmp"), draw_splash(), (0, 0, 0))


if __name__ == "__main__":
    main()
