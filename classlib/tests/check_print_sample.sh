#!/bin/sh
# Ghostscript reads the printed sample and finds its three pages.
# Usage: check_print_sample.sh GS FILE
set -e
pages=$("$1" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$2" 2>&1 | grep -c '^%%BoundingBox:')
[ "$pages" = 3 ] || { echo "Ghostscript found $pages pages in $2, not 3" >&2; exit 1; }
echo "Ghostscript read 3 pages from $2"
