#!/usr/bin/env python3
"""Writes the program's installed content beside this script, in the file
forms the program itself writes (UTF-8 XML, one element a line, tabs,
single quotes, rectangle coordinates "%g"):

- DATA/*.kvt: title-page templates (frame kinds 4 title, 5 subject,
  6 author, 7 company, 8 description, 9 logo, 10 date);
- DATA/*.kvl: page templates (1 section title, 2 note text, 3 pictures);
- each with a preview picture drawn from its own frames (24-bit BMP,
  base64 on one line);
- Templates/*.kvn: report templates with sections and notes; default.kvn
  is the one new reports start from.

Plain Python, no libraries. Run it after changing a layout; the outputs are
committed and the build copies them beside the program."""
import base64
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# ---- layouts -------------------------------------------------------------

TITLE = (0.08, 0.05, 0.92, 0.11)     # left, top, right, bottom

PAGE_TEMPLATES = [
    ("onepicture.kvl", "One Picture and Text", {
        1: [TITLE],
        3: [(0.08, 0.14, 0.92, 0.62)],
        2: [(0.08, 0.66, 0.92, 0.94)],
    }),
    ("twopictures.kvl", "Two Pictures and Text", {
        1: [TITLE],
        3: [(0.08, 0.14, 0.92, 0.42), (0.08, 0.45, 0.92, 0.73)],
        2: [(0.08, 0.77, 0.92, 0.94)],
    }),
    ("fourpictures.kvl", "Four Pictures and Text", {
        1: [TITLE],
        3: [(0.08, 0.14, 0.49, 0.40), (0.51, 0.14, 0.92, 0.40),
            (0.08, 0.42, 0.49, 0.68), (0.51, 0.42, 0.92, 0.68)],
        2: [(0.08, 0.72, 0.92, 0.94)],
    }),
    ("textonly.kvl", "Text Only", {
        1: [TITLE],
        2: [(0.08, 0.14, 0.92, 0.94)],
    }),
]

TITLE_TEMPLATES = [
    ("classic.kvt", "Classic", {
        4: [(0.10, 0.28, 0.90, 0.38)],
        5: [(0.10, 0.40, 0.90, 0.46)],
        8: [(0.15, 0.50, 0.85, 0.64)],
        6: [(0.10, 0.72, 0.90, 0.76)],
        7: [(0.10, 0.77, 0.90, 0.81)],
        10: [(0.10, 0.86, 0.90, 0.90)],
    }),
    ("logo.kvt", "Logo on Top", {
        9: [(0.35, 0.07, 0.65, 0.27)],
        4: [(0.10, 0.32, 0.90, 0.42)],
        5: [(0.10, 0.44, 0.90, 0.50)],
        8: [(0.15, 0.54, 0.85, 0.68)],
        6: [(0.10, 0.76, 0.90, 0.80)],
        7: [(0.10, 0.81, 0.90, 0.85)],
        10: [(0.10, 0.89, 0.90, 0.93)],
    }),
]

# ---- preview pictures ----------------------------------------------------

PREVIEW_W, PREVIEW_H = 60, 84
WHITE = (255, 255, 255)
EDGE = (128, 128, 128)
PICTURE = (170, 200, 235)
HILL = (90, 140, 90)
TEXT = (150, 150, 150)
HEADING = (40, 60, 120)


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = color

    def frame(self, x0, y0, x1, y1, color):
        self.rect(x0, y0, x1, y0 + 1, color)
        self.rect(x0, y1 - 1, x1, y1, color)
        self.rect(x0, y0, x0 + 1, y1, color)
        self.rect(x1 - 1, y0, x1, y1, color)

    def bmp(self):
        """24-bit bottom-up BMP."""
        stride = (self.w * 3 + 3) & ~3
        rows = []
        for y in range(self.h - 1, -1, -1):
            row = b"".join(bytes((b, g, r)) for (r, g, b) in self.px[y])
            rows.append(row + b"\0" * (stride - len(row)))
        pixels = b"".join(rows)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
        return header + info + pixels


def to_pixels(r):
    left, top, right, bottom = r
    return (int(round(left * PREVIEW_W)), int(round(top * PREVIEW_H)),
            int(round(right * PREVIEW_W)), int(round(bottom * PREVIEW_H)))


def draw_picture(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, PICTURE)
    # A hill rising from the bottom edge, so a picture frame reads as one.
    mid = (x0 + x1) / 2
    for x in range(x0, x1):
        height = max(0, int((y1 - y0) * 0.55 * (1 - abs(x - mid) / max(1, (x1 - x0) / 2))))
        c.rect(x, y1 - height, x + 1, y1, HILL)
    c.frame(x0, y0, x1, y1, EDGE)


def draw_lines(c, x0, y0, x1, y1, color, step=3):
    for y in range(y0 + 1, y1 - 1, step):
        c.rect(x0 + 1, y, x1 - 1, y + 1, color)


def preview(frames):
    c = Canvas(PREVIEW_W, PREVIEW_H, WHITE)
    for kind, rects in frames.items():
        for r in rects:
            x0, y0, x1, y1 = to_pixels(r)
            if kind in (3, 9):
                draw_picture(c, x0, y0, x1, y1)
            elif kind in (1, 4):
                c.rect(x0, y0 + 1, x1, y1 - 1, HEADING)
            else:
                draw_lines(c, x0, y0, x1, y1, TEXT)
    c.frame(0, 0, PREVIEW_W, PREVIEW_H, EDGE)
    return c.bmp()

# ---- XML -----------------------------------------------------------------


def escape(text, attribute=True):
    out = []
    for ch in text:
        if ch == "&":
            out.append("&amp;")
        elif ch == "<":
            out.append("&lt;")
        elif ch == ">":
            out.append("&gt;")
        elif ch == "'":
            out.append("&apos;")
        elif ch == '"':
            out.append("&quot;")
        elif attribute and ch == "\n":
            out.append("&#10;")
        elif ord(ch) > 0x7F:
            out.append("&#x%X;" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def g(value):
    return "%g" % value


class Xml:
    def __init__(self):
        self.lines = ["<?xml version='1.0' encoding='utf-8' ?>\n\n"]
        self.depth = 0

    def start(self, name, attrs=(), text=None):
        self.lines.append("\t" * self.depth + "<" + name)
        for key, value in attrs:
            self.lines.append(" %s='%s'" % (key, value))
        self.lines.append(">\n")
        self.depth += 1
        if text is not None:
            self.lines.append(text)

    def end(self, name):
        self.depth -= 1
        self.lines.append("\t" * self.depth + "</" + name + ">\n")

    def element(self, name, attrs=(), text=None):
        self.start(name, attrs, text)
        self.end(name)

    def raw(self, text):
        self.lines.append(text)

    def data(self):
        return "".join(self.lines).encode("utf-8")


def write_rects(x, prefix, frames):
    for kind in sorted(frames):
        x.start(prefix + "RectArray", [("Type", kind)])
        for (left, top, right, bottom) in frames[kind]:
            x.element(prefix + "RectArrayItem",
                      [("Left", g(left)), ("Right", g(right)), ("Top", g(top)), ("Bottom", g(bottom))])
        x.end(prefix + "RectArray")


def template_file(prefix, title, frames):
    x = Xml()
    x.start(prefix + "Template", [("Title", escape(title))])
    image = base64.b64encode(preview(frames)).decode("ascii")
    x.raw("\t" * x.depth + "<%sPreview FileFormat='bmp'>%s</%sPreview>\n" % (prefix, image, prefix))
    write_rects(x, prefix, frames)
    x.end(prefix + "Template")
    return x.data()

# ---- report templates ----------------------------------------------------

# A section: (title, page template file or None to follow its parent,
# note paragraphs, children).
REPORTS = [
    ("default.kvn", {
        "Title": "Report", "Subject": "", "Desc": "",
    }, "classic.kvt", ("Report", "twopictures.kvl", [], [
        ("Introduction", "textonly.kvl", ["What this report is about."], []),
        ("Pictures", None, [], []),
        ("Summary", "textonly.kvl", ["What was found."], []),
    ])),
    ("trip.kvn", {
        "Title": "Trip Report", "Subject": "Where we went and what we saw",
        "Desc": "A report of a journey, day by day.",
    }, "logo.kvt", ("Trip Report", "twopictures.kvl", [], [
        ("Overview", "textonly.kvl", ["Where the trip went, when and with whom.",
                                      "A map or a route description fits here."], []),
        ("Day One", None, ["Arrival and first impressions."], [
            ("Morning", "onepicture.kvl", ["The view from the window."], []),
            ("Evening", "fourpictures.kvl", ["Dinner in town."], []),
        ]),
        ("Day Two", None, ["Out and about."], []),
        ("Notes", "textonly.kvl", ["Costs, contacts and tips for next time."], []),
    ])),
    ("survey.kvn", {
        "Title": "Site Survey", "Subject": "Condition of the site",
        "Desc": "Findings of a survey with photographs of each area.",
    }, "classic.kvt", ("Site Survey", "fourpictures.kvl", [], [
        ("Summary", "textonly.kvl", ["Overall condition and the most urgent findings."], []),
        ("Exterior", None, ["Walls, roof, windows and doors."], []),
        ("Interior", None, ["Rooms, floors, ceilings and fittings."], []),
        ("Defects", "onepicture.kvl", ["Each defect with a close picture and a description."], []),
        ("Recommendations", "textonly.kvl", ["What should be done, and by when."], []),
    ])),
]

PAGE_BY_FILE = {name: (title, frames) for (name, title, frames) in PAGE_TEMPLATES}
TITLE_BY_FILE = {name: (title, frames) for (name, title, frames) in TITLE_TEMPLATES}


def note(x, paragraphs):
    text = "\n".join(paragraphs)
    x.start("TextNote", text=escape(text, attribute=False))
    if paragraphs:
        x.element("CharacterItem", [("CharCount", len(text)), ("Style", 0), ("CharSet", 0), ("Size", 10),
                                    ("Num", 0), ("Color", 0), ("Spacing", 0), ("Pos", 0), ("Flags", 0)])
        for i, paragraph in enumerate(paragraphs):
            length = len(paragraph) + (1 if i + 1 < len(paragraphs) else 0)
            x.element("ParagrafItem", [("CharCount", length), ("LeftIndent", 0), ("RightIndent", 0),
                                       ("FirstLine", 0), ("BeforeIndent", 0), ("AfterIndent", 0),
                                       ("BetweenIndent", 0), ("HAlign", 0)])
    x.end("TextNote")


def report_file(properties, title_template, root):
    x = Xml()
    x.start("QuilletDocument", [("Version", "1.0"), ("Company", ""), ("Author", ""),
                                ("Subject", escape(properties["Subject"])), ("Desc", escape(properties["Desc"])),
                                ("Title", escape(properties["Title"]))])
    x.start("FontArray")
    x.element("FontName", [("Index", 0), ("Name", "Arial")])
    x.end("FontArray")
    x.element("TitlePageProperties", [("LogoID", 0), ("InsertLogo", 0), ("InsertDate", 1), ("InsertWatermark", 0)])
    x.element("ExportProperties", [("InsertTPage", 1), ("InsertContent", 1), ("InsertNum", 1), ("GrayScale", 0),
                                   ("UseDesc", 1), ("UseTextStyles", 0)])
    # The tree in depth-first order, each "Leaf" closed before its children,
    # "Leafs" around two or more children (as the program writes it).
    used = {}          # page template file -> key of its first user
    counter = [0]
    x.start("Tree")

    def section(node, parent_key):
        title, template, paragraphs, children = node
        counter[0] += 1
        key = counter[0]
        x.start("Leaf", [("ID", key), ("IDParentLeaf", parent_key)], text=escape(title, attribute=False))
        if template is None:
            x.element("CurLeafTemplate", [("ID", "-1")])
        else:
            used.setdefault(template, key)
            x.element("CurLeafTemplate", [("ID", used[template])])
        note(x, paragraphs)
        x.end("Leaf")
        grouped = len(children) >= 2
        if grouped:
            x.start("Leafs")
        for child in children:
            section(child, key)
        if grouped:
            x.end("Leafs")

    section(root, 0)
    x.end("Tree")
    name, frames = TITLE_BY_FILE[title_template][0], TITLE_BY_FILE[title_template][1]
    x.start("TitleTemplate", [("FileName", title_template), ("Title", escape(name))])
    write_rects(x, "Title", frames)
    x.end("TitleTemplate")
    for template, key in used.items():
        name, frames = PAGE_BY_FILE[template]
        x.start("LeafTemplate", [("ID", key), ("FileName", template), ("Title", escape(name))])
        write_rects(x, "Leaf", frames)
        x.end("LeafTemplate")
    x.end("QuilletDocument")
    return x.data()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    for name, title, frames in TITLE_TEMPLATES:
        write(os.path.join(HERE, "DATA", name), template_file("Title", title, frames))
    for name, title, frames in PAGE_TEMPLATES:
        write(os.path.join(HERE, "DATA", name), template_file("Leaf", title, frames))
    for name, properties, title_template, root in REPORTS:
        write(os.path.join(HERE, "Templates", name), report_file(properties, title_template, root))


if __name__ == "__main__":
    main()
