#!/usr/bin/env bash
# Checks the sample report with tools that share no code with the writer:
# qpdf finds no fault, pdffonts lists every font as embedded, pdftotext
# reads the texts back in order, pdftoppm draws the glyphs.
# Usage: check_sample.sh SAMPLE.pdf
set -eu
pdf=$1
[ -f "$pdf" ] || { echo "no sample at $pdf" >&2; exit 1; }

out=$(qpdf --check "$pdf" 2>&1) || { echo "$out"; echo "qpdf --check failed" >&2; exit 1; }
if echo "$out" | grep -qi 'warning'; then echo "$out"; echo "qpdf warns" >&2; exit 1; fi
echo "$out" | grep -q 'No syntax or stream encoding errors found' || { echo "$out"; exit 1; }

# poppler reports a damaged font or stream on stderr and still succeeds.
errors=$(mktemp); trap 'rm -f "$errors"' EXIT
fonts=$(pdffonts "$pdf" 2>"$errors")
echo "$fonts"
[ ! -s "$errors" ] || { cat "$errors" >&2; echo "pdffonts reports errors" >&2; exit 1; }
# Three fonts show text; the one that shows nothing is not written.
[ "$(echo "$fonts" | tail -n +3 | wc -l)" = 3 ] || { echo "expected 3 fonts" >&2; exit 1; }
echo "$fonts" | tail -n +3 | awk '{ if ($(NF-4) != "yes") { print "not embedded: " $0; bad = 1 } } END { exit bad }' >&2
echo "$fonts" | grep -q '^Arial ' || { echo "Arial missing" >&2; exit 1; }
echo "$fonts" | grep -q 'CID TrueType' || { echo "not CID TrueType" >&2; exit 1; }

text=$(pdftotext -enc UTF-8 "$pdf" - 2>"$errors" | sed '/^\s*$/d; s/\f//g')
[ ! -s "$errors" ] || { cat "$errors" >&2; echo "pdftotext reports errors" >&2; exit 1; }
expected=$(printf '%s\n' 'Quarterly site inspection' 'Café terrace, north wall' 'Cracks were found near the gate' 'Page two in Courier')
if [ "$text" != "$expected" ]; then
  echo "pdftotext gave:"; echo "$text"; echo "expected:"; echo "$expected"; exit 1
fi
# The embedded glyphs draw: the first page rendered in gray has dark pixels.
raster=$(mktemp -d); trap 'rm -rf "$errors" "$raster"' EXIT
pdftoppm -gray -r 36 -f 1 -l 1 -singlefile "$pdf" "$raster/page" 2>"$errors"
[ ! -s "$errors" ] || { cat "$errors" >&2; echo "pdftoppm reports errors" >&2; exit 1; }
dark=$(tail -n +4 "$raster/page.pgm" | od -An -tu1 -v | tr -s ' ' '\n' | awk '$1 != "" && $1 < 128 { n++ } END { print n + 0 }')
[ "$dark" -gt 100 ] || { echo "the page renders blank ($dark dark pixels)" >&2; exit 1; }
echo "sample passes qpdf, pdffonts, pdftotext and pdftoppm ($dark dark pixels)"
