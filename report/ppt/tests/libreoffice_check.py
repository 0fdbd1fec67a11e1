"""Converts a written presentation to PDF with LibreOffice (headless, with a
profile of its own) and checks that there is one page per slide and that
every text and picture lands where the expectations file puts it.
Usage: libreoffice_check.py PRESENTATION EXPECTATIONS SOFFICE WORK_DIR"""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

TOLERANCE = 0.02  # of the page


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, **kwargs):
    try:
        return subprocess.run(args, check=True, capture_output=True, timeout=240, **kwargs)
    except subprocess.TimeoutExpired:
        fail("timed out: %s" % " ".join(args))
    except subprocess.CalledProcessError as error:
        fail("%s failed: %s" % (args[0], error.stderr.decode(errors="replace")))


def read_expectations(path):
    shapes = []
    with open(path) as lines:
        for line in lines:
            page, kind, what, *box = line.split()
            shapes.append((int(page), kind, what.replace("_", " "), [float(v) for v in box]))
    return shapes


def words_by_page(pdf):
    xml = run(["pdftotext", "-bbox", pdf, "-"]).stdout.decode()
    root = ElementTree.fromstring(xml.replace('xmlns="http://www.w3.org/1999/xhtml"', ""))
    pages = []
    for page in root.iter("page"):
        width, height = float(page.get("width")), float(page.get("height"))
        pages.append([(w.text, float(w.get("xMin")) / width, float(w.get("yMin")) / height,
                       float(w.get("xMax")) / width, float(w.get("yMax")) / height) for w in page.iter("word")])
    return pages


def read_ppm(path):
    with open(path, "rb") as ppm:
        data = ppm.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, lambda x, y: tuple(pixels[3 * (int(y * height) * width + int(x * width)):][:3])


def check_text(words, what, box, page):
    lines = what.split("|")
    previous_bottom = None
    for line in lines:
        first = line.split()[0]
        found = [w for w in words if w[0] == first]
        if not found:
            fail("page %d: %r not found among %r" % (page, first, [w[0] for w in words]))
        if previous_bottom is not None:
            # Each next line's first word must be found on a line below the one before.
            found = [w for w in found if w[2] >= previous_bottom - 0.005]
            if not found:
                fail("page %d: %r is not on a line below the one before" % (page, first))
        word = found[0]
        left, top, right, bottom = box
        inside = (word[1] >= left - TOLERANCE and word[3] <= right + TOLERANCE and
                  word[2] >= top - TOLERANCE and word[4] <= bottom + TOLERANCE)
        if not inside:
            fail("page %d: %r at %r lies outside its box %r" % (page, first, word[1:], box))
        previous_bottom = word[4]


def check_picture(pixel, what, box, page):
    colour = tuple(int(what[i:i + 2], 16) for i in (0, 2, 4))
    left, top, right, bottom = box
    inset_x, inset_y = (right - left) * 0.15, (bottom - top) * 0.15
    for x, y in ((left + inset_x, top + inset_y), (right - inset_x, bottom - inset_y),
                 ((left + right) / 2, (top + bottom) / 2)):
        if max(abs(a - b) for a, b in zip(pixel(x, y), colour)) > 40:
            fail("page %d: picture %s missing at (%.3f, %.3f): %r" % (page, what, x, y, pixel(x, y)))
    for x, y in ((left - 0.03, (top + bottom) / 2), ((left + right) / 2, bottom + 0.03)):
        if 0 <= x < 1 and 0 <= y < 1 and pixel(x, y) == colour:
            fail("page %d: picture %s reaches past its place at (%.3f, %.3f)" % (page, what, x, y))


def main(presentation, expectations, soffice, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    name = os.path.basename(presentation)
    shutil.copy(presentation, work)
    images = os.path.splitext(presentation)[0] + "_Images"
    # Links name their copies Windows-style, "<folder>\<file>"; LibreOffice on
    # this host takes that as one file name, so give it the copies by those names.
    for copy in os.listdir(images):
        shutil.copy(os.path.join(images, copy), os.path.join(work, os.path.basename(images) + "\\" + copy))

    env = dict(os.environ, HOME=os.path.join(work, "home"))
    profile = "file://" + os.path.join(work, "profile")
    run([soffice, "--headless", "--norestore", "-env:UserInstallation=" + profile,
         "--convert-to", "pdf", "--outdir", work, os.path.join(work, name)], env=env, cwd=work)
    pdf = os.path.join(work, os.path.splitext(name)[0] + ".pdf")
    if not os.path.exists(pdf):
        fail("LibreOffice wrote no PDF")

    shapes = read_expectations(expectations)
    slides = max(page for page, *_ in shapes)
    info = run(["pdfinfo", pdf]).stdout.decode()
    pages = int([line.split()[1] for line in info.splitlines() if line.startswith("Pages:")][0])
    if pages != slides:
        fail("%d PDF pages for %d slides" % (pages, slides))

    words = words_by_page(pdf)
    for page in range(1, slides + 1):
        run(["pdftoppm", "-r", "40", "-f", str(page), "-l", str(page), "-singlefile", pdf,
             os.path.join(work, "page%d" % page)])
        _, _, pixel = read_ppm(os.path.join(work, "page%d.ppm" % page))
        for shape_page, kind, what, box in shapes:
            if shape_page != page:
                continue
            if kind == "text":
                check_text(words[page - 1], what, box, page)
            else:
                check_picture(pixel, what, box, page)
    print("LibreOffice check passed: %d pages, %d shapes in place" % (pages, len(shapes)))


if __name__ == "__main__":
    main(*sys.argv[1:5])
