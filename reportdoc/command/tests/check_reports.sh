#!/usr/bin/env bash
# Checks the reports that the report commands wrote, with tools that share no
# code with the writers. pages.txt in the sample folder holds the page count
# of the document's layout.
#   check_reports.sh pdf SAMPLE          qpdf finds no fault, pdfinfo counts the pages
#   check_reports.sh ppt SAMPLE SOFFICE  LibreOffice opens the presentation and
#                                        prints one page per slide
set -eu
kind=$1 sample=$2
[ -f "$sample/pages.txt" ] || { echo "no page count in $sample" >&2; exit 1; }
pages=$(tr -d ' \r\n' < "$sample/pages.txt")

count_pages() {
  local info errors
  errors=$(mktemp)
  info=$(pdfinfo "$1" 2>"$errors") || { cat "$errors" >&2; rm -f "$errors"; echo "pdfinfo failed on $1" >&2; exit 1; }
  [ ! -s "$errors" ] || { cat "$errors" >&2; rm -f "$errors"; echo "pdfinfo reports errors" >&2; exit 1; }
  rm -f "$errors"
  echo "$info" | sed -n 's/^Pages: *//p'
}

case $kind in
pdf)
  shopt -s nullglob
  reports=("$sample"/pdf/*.pdf)
  [ ${#reports[@]} = 1 ] || { echo "expected one PDF in $sample/pdf, found ${#reports[@]}" >&2; exit 1; }
  pdf=${reports[0]}
  out=$(qpdf --check "$pdf" 2>&1) || { echo "$out"; echo "qpdf --check failed" >&2; exit 1; }
  if echo "$out" | grep -qi 'warning'; then echo "$out"; echo "qpdf warns" >&2; exit 1; fi
  got=$(count_pages "$pdf")
  [ "$got" = "$pages" ] || { echo "$pdf has $got pages, the layout $pages" >&2; exit 1; }
  echo "$(basename "$pdf") passes qpdf; pdfinfo counts $got pages"
  ;;
ppt)
  soffice=$3
  presentation=$sample/ppt/Report.ppt
  [ -f "$presentation" ] || { echo "no presentation at $presentation" >&2; exit 1; }
  # A profile and HOME of its own, so that runs do not clash.
  work=$sample/libreoffice
  rm -rf "$work"; mkdir -p "$work"
  cp "$presentation" "$work/"
  HOME=$work/home timeout 240 "$soffice" --headless --norestore "-env:UserInstallation=file://$work/profile" \
    --convert-to pdf --outdir "$work" "$work/Report.ppt" >"$work/soffice.log" 2>&1 ||
    { cat "$work/soffice.log" >&2; echo "LibreOffice failed" >&2; exit 1; }
  [ -f "$work/Report.pdf" ] || { cat "$work/soffice.log" >&2; echo "LibreOffice wrote no PDF" >&2; exit 1; }
  got=$(count_pages "$work/Report.pdf")
  [ "$got" = "$pages" ] || { echo "LibreOffice printed $got pages for $pages slides" >&2; exit 1; }
  echo "LibreOffice opens the presentation: $got pages, one per slide"
  ;;
*)
  echo "unknown kind $kind" >&2; exit 2 ;;
esac
