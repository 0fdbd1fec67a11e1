#!/usr/bin/env bash
# Checks the picture report with tools that share no code with the writer:
# qpdf finds no fault; pdfinfo gives three A4 pages; pdfimages lists every
# image with its size, colour space and encoding, and gives back a
# passed-through JPEG byte for byte; pdftotext reads the text in order;
# pdftoppm draws each picture where it was placed.
# Usage: check_images.sh SAMPLE_FOLDER (report.pdf, images.txt, probes.txt, text.txt, colour.jpg)
set -eu
dir=$1
pdf=$dir/report.pdf
[ -f "$pdf" ] || { echo "no sample at $pdf" >&2; exit 1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

out=$(qpdf --check "$pdf" 2>&1) || { echo "$out"; echo "qpdf --check failed" >&2; exit 1; }
if echo "$out" | grep -qi 'warning'; then echo "$out"; echo "qpdf warns" >&2; exit 1; fi

info=$(pdfinfo "$pdf" 2>"$work/err")
[ ! -s "$work/err" ] || { cat "$work/err" >&2; exit 1; }
echo "$info" | grep -q '^Pages: *3$' || { echo "$info"; echo "expected 3 pages" >&2; exit 1; }
echo "$info" | grep -q '^Page size: *595 x 842 pts (A4)' || { echo "$info"; echo "expected A4" >&2; exit 1; }

# page num type width height color comp bpc enc ...: compare page, width, height, color and enc.
pdfimages -list "$pdf" 2>"$work/err" | tail -n +3 | awk '{ print $1, $4, $5, $6, $9 }' > "$work/images"
[ ! -s "$work/err" ] || { cat "$work/err" >&2; echo "pdfimages reports errors" >&2; exit 1; }
cat "$work/images"
python3 - "$dir/images.txt" "$work/images" <<'PY'
import sys
want = [l.split() for l in open(sys.argv[1]) if l.strip()]
got = [l.split() for l in open(sys.argv[2]) if l.strip()]
if len(want) != len(got):
    sys.exit(f"pdfimages lists {len(got)} images, expected {len(want)}")
for i, (w, g) in enumerate(zip(want, got)):
    for a, b in zip(w, g):
        if a != '*' and a != b:
            sys.exit(f"image {i + 1}: got {' '.join(g)}, expected {' '.join(w)}")
PY

# The first image drawn is the JPEG file itself.
pdfimages -j "$pdf" "$work/img"
cmp "$work/img-000.jpg" "$dir/colour.jpg" || { echo "the passed-through JPEG changed" >&2; exit 1; }

text=$(pdftotext -enc UTF-8 "$pdf" - 2>"$work/err" | tr -s ' \n\f' '  ' | sed 's/^ *//; s/ *$//')
[ ! -s "$work/err" ] || { cat "$work/err" >&2; exit 1; }
expected=$(cat "$dir/text.txt")
[ "$text" = "$expected" ] || { echo "pdftotext gave: $text"; echo "expected: $expected"; exit 1; }

# At 72 dpi a pixel is a point: probe the centre of every placed picture.
pdftoppm -r 72 "$pdf" "$work/page" 2>"$work/err"
[ ! -s "$work/err" ] || { cat "$work/err" >&2; echo "pdftoppm reports errors" >&2; exit 1; }
python3 - "$dir/probes.txt" "$work" <<'PY'
import glob, sys
def read_ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    return int(fields[1]), int(fields[2]), data[pos + 1:]
pages = {}
for path in sorted(glob.glob(sys.argv[2] + '/page-*.ppm')):
    pages[len(pages) + 1] = read_ppm(path)
if len(pages) != 3:
    sys.exit(f"pdftoppm drew {len(pages)} pages")
bad = 0
for line in open(sys.argv[1]):
    if not line.strip():
        continue
    page, x, y, r, g, b = map(int, line.split())
    w, h, pixels = pages[page]
    at = (y * w + x) * 3
    got = tuple(pixels[at:at + 3])
    if any(abs(a - e) > 40 for a, e in zip(got, (r, g, b))):
        print(f"page {page} at ({x}, {y}): {got}, expected {(r, g, b)}")
        bad += 1
if bad:
    sys.exit(f"{bad} probes failed")
PY
echo "picture report passes qpdf, pdfinfo, pdfimages, pdftotext and pdftoppm"
