#!/usr/bin/env bash
# The program from end to end, as a user and the shell use it: the real
# Quillet.exe under Wine, in a fresh prefix and on a display of its own,
# driven from outside by quillet_e2e_driver.exe; each step's files are checked
# by Debian's tools before the next step runs.
# Usage: scenario.sh BUILD_DIR RUN_DIR
# RUN_DIR is emptied first; it keeps the files, the log, the program's output
# and, on failure, a screenshot.
set -u
build=$(cd "$1" && pwd)
mkdir -p "$2"
run=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)

if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  . "$src/scripts/e2e-session.sh"
  own_session "$build" "$run" 1280x1024x24 bash "$0" "$build" "$run"
  exit
fi

. "$src/app/e2e/drive.sh"
log=$run/scenario.log
out=$run/quillet.out
docs=$run/files
mkdir -p "$docs"
: >"$out"
failures=()

# A step that waits for work not in this build: its failure is recorded, the
# scenario goes on, and the test fails at the end.
waiting_failed() {
  say "FAILED (waits for other work): $*"
  failures+=("$*")
}

field() { sed -n "s/^$1 //p"; }

xpath() { xmllint --xpath "$1" "$2" 2>/dev/null; }

expect_eq() {
  [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"
}

pics=$run/pictures
make_pictures "$pics"
opened=$run/opened-with-shell.txt
: >"$opened"
act register-handler "$(winpath "$opened")" >/dev/null

# ---- 1. first start ----
say "1. first start: the start-up dialog, New Document"
start_app
result=$(startup_new) || exit 1
echo "$result" >&2
case $result in *"document: Report1"*) ;; *) fail "New Document did not give Report1" ;; esac

# ---- 2. the report ----
say "2. three sections and a subsection, pictures, a note, a watermark"
build_report "$pics"
if ! result=$(drv watermark "DRAFT COPY"); then
  waiting_failed "watermark: $result"
fi
act document >"$run/built.txt" || exit 1

# ---- 3. save, check the file, exit ----
say "3. Save As, the document file, Exit"
kvd=$docs/Trip.kvd
act save-as "$(winpath "$kvd")"
[ -s "$kvd" ] || fail "Save As wrote no $kvd"
xmllint --noout "$kvd" 2>>"$log" || fail "xmllint: $kvd is not well-formed"
# Report1 starts from the default template: the root and three sections.
expect_eq "$(xpath 'count(//Leaf)' "$kvd")" 8 "sections in the file"
for title in "Arrival" "The Old Town" "Departure" "Market Square"; do
  expect_eq "$(xpath "count(//Leaf[normalize-space(text()[1])='$title'])" "$kvd")" 1 "sections titled $title"
done
expect_eq "$(xpath "count(//Leaf[normalize-space(text()[1])='Market Square'][@IDParentLeaf = //Leaf[normalize-space(text()[1])='Departure']/@ID])" "$kvd")" 1 \
  "Market Square below Departure"
pictures=$(xpath 'count(//Images/Image)' "$kvd")
expect_eq "$pictures" 4 "pictures in the file's picture table"
expect_eq "$(xpath "count(//Leaf[normalize-space(text()[1])='Market Square']/ImageList/ImageListItem)" "$kvd")" 4 \
  "pictures of Market Square"
grep -q "$note_text" "$kvd" || fail "the note's text is not in the file"
# The note's runs: 44 plain characters, then "sunshine" bold.
runs=$(xpath "//Leaf[normalize-space(text()[1])='Market Square']/TextNote/CharacterItem" "$kvd" |
  sed -n 's/.*CharCount="\([0-9]*\)" Style="\([0-9]*\)".*/\1:\2/p' | tr '\n' ' ')
[ "$runs" = "44:0 8:1 " ] || fail "the note's format runs (count:style) are '$runs', expected '44:0 8:1 '"
if [ ${#failures[@]} = 0 ]; then
  expect_eq "$(xpath "count(//Watermarks/WatermarkItem[@Text='DRAFT COPY'])" "$kvd")" 1 "watermarks in the file"
fi
act exit
expect_end 30 "the program after Exit"

# ---- 4. reopen ----
say "4. reopen by command line, then through DDE"
start_app "$(winpath "$kvd")"
act document >"$run/reopened.txt" || exit 1
grep -q '^document Trip$' "$run/reopened.txt" || fail "the reopened document's title: $(cat "$run/reopened.txt")"
diff <(grep '^tree' "$run/built.txt") <(grep '^tree' "$run/reopened.txt") >>"$log" ||
  fail "the reopened tree differs from the saved one"
act select-section "Market Square"
count=$(act document) || exit 1
expect_eq "$(field pictures <<<"$count")" 4 "pictures of Market Square after reopening"
pid=$(field pid <"$run/reopened.txt")
act --pid "$pid" close-document
act --pid "$pid" dde-open "$(winpath "$kvd")"
act --pid "$pid" document >"$run/dde.txt" || exit 1
grep -q '^document Trip$' "$run/dde.txt" || fail "after DDE open the document is: $(cat "$run/dde.txt")"
diff <(grep '^tree' "$run/built.txt") <(grep '^tree' "$run/dde.txt") >>"$log" ||
  fail "the tree opened through DDE differs from the saved one"
act --pid "$pid" select-section "Market Square"
count=$(act --pid "$pid" document) || exit 1
expect_eq "$(field pictures <<<"$count")" 4 "pictures of Market Square after DDE open"

# ---- 5. reports ----
say "5. reports: PDF, HTML, PowerPoint"
reports=$run/reports
mkdir -p "$reports/html"
pdf=$reports/Trip.pdf
act --pid "$pid" report pdf "$(winpath "$pdf")" "$(winpath "$opened")"
[ -s "$pdf" ] || fail "no PDF report"
grep -qiF "$(winpath "$pdf")" "$opened" || fail "the PDF report was not opened with the shell: $(cat "$opened")"
qpdf --check "$pdf" >>"$log" 2>&1 || fail "qpdf --check found faults in the PDF"
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -ge 5 ] || fail "the PDF has ${pages:-no} pages"
pdftotext -layout "$pdf" "$reports/Trip.txt" || fail "pdftotext could not read the PDF"
for text in "Arrival" "The Old Town" "Departure" "Market Square" "We walked through the market" "sunshine"; do
  tr -s ' \n' ' ' <"$reports/Trip.txt" | grep -qF "$text" || fail "the PDF's text lacks \"$text\""
done
images=$(pdfimages -list "$pdf" | tail -n +3 | wc -l)
[ "$images" -ge 4 ] || fail "pdfimages lists $images pictures, expected at least 4"
say "PDF: $pages pages, $images pictures"

html=$reports/html/Trip.html
act --pid "$pid" report html "$(winpath "$html")" "$(winpath "$opened")"
[ -s "$html" ] || fail "no HTML report"
grep -qiF "$(winpath "$html")" "$opened" || fail "the HTML report was not opened with the shell"
html_pages=0
for page in "$html" "$reports/html/Trip_data"/*.htm*; do
  [ -f "$page" ] || continue
  html_pages=$((html_pages + 1))
  xmllint --html --noout "$page" 2>>"$log" || fail "xmllint --html rejects $page"
  for ref in $(grep -oiE '(src|href)="[^"#:]+"' "$page" | sed -E 's/^[^=]*="//; s/"$//'); do
    [ -f "$(dirname "$page")/${ref//\\//}" ] || fail "$page names $ref, which is missing"
  done
done
[ $html_pages -ge 2 ] || fail "the HTML report has $html_pages files"
say "HTML: $html_pages files"

ppt=$reports/Trip.ppt
act --pid "$pid" report ppt "$(winpath "$ppt")" "$(winpath "$opened")"
[ -s "$ppt" ] || fail "no PowerPoint report"
grep -qiF "$(winpath "$ppt")" "$opened" || fail "the PowerPoint report was not opened with the shell"
mkdir -p "$reports/ppt-pdf"
HOME=$run/lo-home timeout 120 soffice -env:UserInstallation="file://$run/lo-profile" --headless \
  --convert-to pdf --outdir "$reports/ppt-pdf" "$ppt" >>"$log" 2>&1 || fail "LibreOffice could not convert the presentation"
slides=$(pdfinfo "$reports/ppt-pdf/Trip.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
expect_eq "${slides:-0}" "$pages" "pages of the presentation converted by LibreOffice"
say "PowerPoint: $slides slides"
act --pid "$pid" exit
expect_end 30 "the program after Exit"

# ---- 6. print to a file ----
say "6. print with /pt to the prefix's file printer"
ps=$run/printed/Trip.ps
mkdir -p "$(dirname "$ps")"
start_app /pt "$(winpath "$kvd")" "Quillet PostScript" "Wine PostScript Driver" "$(winpath "$ps")"
act watch-hidden 60
expect_end 60 "the printing run"
[ -s "$ps" ] || fail "printing wrote no $ps"
printed=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$ps" 2>&1 | grep -c '^%%BoundingBox:')
expect_eq "$printed" "$pages" "pages Ghostscript finds in the printed file"
say "printed: $printed pages"

# ---- 7. what the program left in the registry ----
say "7. the shell's keys and the last file"
# A REG_SZ value ($2) of a key, or its default value.
reg_value() {
  local which=(/ve)
  [ -n "${2:-}" ] && which=(/v "$2")
  "$wine" reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/^ *[^ ]* *REG_SZ *//p' | head -n1
}
for id in TessaformQuillet.Document TessaformQuillet.Template; do
  for verb in open print printto; do
    command=$(reg_value "HKCR\\$id\\shell\\$verb\\command")
    case $verb in
      open) pattern='^"[^"]+\.exe" "%1"$' ;;
      print) pattern='^"[^"]+\.exe" /p "%1"$' ;;
      printto) pattern='^"[^"]+\.exe" /pt "%1" "%2" "%3" "%4"$' ;;
    esac
    [[ $command =~ $pattern ]] || fail "$id's $verb command is not quoted: '$command'"
  done
done
last=$(reg_value 'HKCU\Software\Quorvan\Tessaform Quillet' LastFile)
[ "${last,,}" = "$(winpath "$kvd" | tr 'A-Z' 'a-z')" ] || fail "LastFile is '$last', not the document"

if [ ${#failures[@]} -gt 0 ]; then
  say "steps that wait for other work failed:"
  printf '  %s\n' "${failures[@]}" | tee -a "$log" >&2
  exit 1
fi
say "passed in $((SECONDS - started)) s"
