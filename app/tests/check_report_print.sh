#!/bin/sh
# Ghostscript reads the printed report and finds as many pages as the
# program laid out (the number the writer left beside the file).
# Usage: check_report_print.sh GS FILE
set -e
expected=$(tr -d '\r\n ' < "$2.pages")
pages=$("$1" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$2" 2>&1 | grep -c '^%%BoundingBox:')
[ "$pages" = "$expected" ] || { echo "Ghostscript found $pages pages in $2, the layout has $expected" >&2; exit 1; }
echo "Ghostscript read $pages pages from $2"
