#!/usr/bin/env bash
# Checks a report exported from a fixture document with tools that share no
# code with the writer: qpdf finds no fault, pdfinfo counts the pages,
# pdffonts lists every font as embedded, pdftotext reads the texts in order
# (white space folded to single spaces).
# Usage: check_document.sh REPORT.pdf EXPECTED_TEXT.txt PAGES FONT...
set -eu
pdf=$1 expected_file=$2 pages=$3
shift 3
[ -f "$pdf" ] || { echo "no report at $pdf" >&2; exit 1; }
errors=$(mktemp); trap 'rm -f "$errors"' EXIT

out=$(qpdf --check "$pdf" 2>&1) || { echo "$out"; echo "qpdf --check failed" >&2; exit 1; }
if echo "$out" | grep -qi 'warning'; then echo "$out"; echo "qpdf warns" >&2; exit 1; fi
echo "$out" | grep -q 'No syntax or stream encoding errors found' || { echo "$out"; exit 1; }

info=$(pdfinfo "$pdf" 2>"$errors")
[ ! -s "$errors" ] || { cat "$errors" >&2; echo "pdfinfo reports errors" >&2; exit 1; }
echo "$info" | grep -q "^Pages: *$pages\$" || { echo "$info"; echo "expected $pages pages" >&2; exit 1; }

# poppler reports a damaged font or stream on stderr and still succeeds.
fonts=$(pdffonts "$pdf" 2>"$errors")
echo "$fonts"
[ ! -s "$errors" ] || { cat "$errors" >&2; echo "pdffonts reports errors" >&2; exit 1; }
[ "$(echo "$fonts" | tail -n +3 | wc -l)" -gt 0 ] || { echo "no fonts" >&2; exit 1; }
echo "$fonts" | tail -n +3 | awk '{ if ($(NF-4) != "yes") { print "not embedded: " $0; bad = 1 } } END { exit bad }' >&2
for font in "$@"; do
  echo "$fonts" | tail -n +3 | grep -q "^$font" || { echo "font $font missing" >&2; exit 1; }
done

text=$(pdftotext -enc UTF-8 "$pdf" - 2>"$errors" | tr -s ' \n\f' '  ' | sed 's/^ *//; s/ *$//')
[ ! -s "$errors" ] || { cat "$errors" >&2; echo "pdftotext reports errors" >&2; exit 1; }
expected=$(tr -s ' \n' '  ' < "$expected_file" | sed 's/^ *//; s/ *$//')
[ "$text" = "$expected" ] || { echo "pdftotext gave: $text"; echo "expected: $expected"; exit 1; }
echo "report passes qpdf, pdfinfo, pdffonts and pdftotext"
