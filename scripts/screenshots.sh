#!/usr/bin/env bash
# The README's pictures of the running program: its main window on a report
# with pictures, a note and a watermark beside a gallery folder, the report's
# print preview and the report wizard. The program runs under Wine on an Xvfb
# display of 1280 x 800 of its own; each picture is ImageMagick's dump of the
# X screen cut to the window, then checked: the window's size,
# not blank. CI runs it into the build tree; run by hand it refreshes docs/.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, docs)
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
outdir=${2:-$src/docs}
run=$build/screenshots

if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  mkdir -p "$outdir"
  outdir=$(cd "$outdir" && pwd)
  . "$src/scripts/e2e-session.sh"
  own_session "$build" "$run" 1280x800x24 bash "$0" "$build" "$outdir"
  exit
fi

log=$run/screenshots.log
out=$run/quillet.out
. "$src/app/e2e/drive.sh"
missing=()

# Cuts the window at geometry WxH+X+Y out of a dump of the screen into
# $outdir/NAME.png and checks the picture.
capture() {
  local name=$1 geometry=$2 file=$outdir/$1.png size spread try
  # A window just shown may not have painted yet: a blank dump is taken
  # again for up to ten seconds.
  for try in $(seq 20); do
    /usr/bin/import -display "$DISPLAY" -window root -crop "$geometry" +repage "$file" 2>/dev/null ||
      fail "capturing $name failed"
    # A blank picture has (next to) no spread of grey levels.
    spread=$(/usr/bin/convert "$file" -colorspace Gray -format '%[fx:int(standard_deviation*1000)]' info:)
    [ "$spread" -ge 20 ] && break
    sleep 0.5
  done
  size=$(/usr/bin/identify -format '%wx%h' "$file")
  [ "$size" = "${geometry%%+*}" ] || fail "$name.png is $size, the window ${geometry%%+*}"
  [ "$spread" -ge 20 ] || fail "$name.png is blank (grey spread $spread/1000)"
  say "$name.png: $size"
}

geometry() {
  local g
  g=$(act rect "$1") || exit 1
  printf '%s' "${g//$'\n'/}"
}

# The fixture report: built in the program as a user does, saved, and given a
# text watermark in its file.
pics=$run/pictures
gallery=$run/Gallery
make_pictures "$pics"
make_pictures "$gallery"
/usr/bin/convert -size 320x240 gradient:'#206040-#a0e0a0' "$gallery/meadow.jpg"
/usr/bin/convert -size 320x240 plasma:'#4060c0-#c0d0f0' -seed 3 "$gallery/sky.png"
start_app
startup_new >&2
build_report "$pics"
fixture=$run/Trip.kvd
act save-as "$(winpath "$fixture")" >&2
act exit >&2
expect_end 30 "the program after Exit"
sed -i -e "s|<Watermarks>|<Watermarks>\n\t\t<WatermarkItem Type='0' Name='Watermark1' Place='7' SendToFront='1' Text='DRAFT'>\n\t\t</WatermarkItem>|" \
  -e "s|InsertWatermark='0'|InsertWatermark='1'|g" -e "s|<ExportProperties |<ExportProperties InsertWatermark='1' |" \
  "$fixture"
grep -q "<WatermarkItem" "$fixture" || fail "the fixture got no watermark"

# The gallery's folder chooser opens on the folder added last.
"$wine" reg add 'HKCU\Software\Quorvan\Tessaform Quillet' /v AddFolderPath /t REG_SZ /d "$(winpath "$gallery")" /f \
  >/dev/null 2>&1 || fail "could not set the gallery folder"
start_app "$(winpath "$fixture")"
act document >&2
act select-section "Market Square" >&2
act add-gallery-folder "$(winpath "$gallery")" >&2
capture quillet-main "$(geometry main)"

if result=$(drv wizard); then
  capture quillet-wizard "$(geometry dialog)"
  act cancel-dialog >&2
else
  say "FAILED (waits for other work): $result"
  missing+=("wizard")
fi

act print-preview >&2
capture quillet-print-preview "$(geometry main)"
if [ ${#missing[@]} -gt 0 ]; then
  say "not captured: ${missing[*]}"
  exit 1
fi
say "screenshots in $outdir"
