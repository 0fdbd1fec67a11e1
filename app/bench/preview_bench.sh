#!/usr/bin/env bash
# Times the program's print preview of a page of four camera photos (4000 x
# 3000 JPEGs, a title and their descriptions) as its user waits for it, and,
# in the same run, pdftoppm rendering the same page of the program's own PDF
# at the same pixel size; prints each run, the medians and the ratios:
#   first draw, at each zoom step: from the key or click that asks for the
#   page (File > Print Preview's letter, then a click on the page, twice)
#   until the screen shows it, against `pdftoppm` of that page at the
#   page's size on the screen (the whole process);
#   scroll step: a zoomed page moved by one press of Down, until the screen
#   shows it moved;
#   a page turn at the first zoom step: Prior, to the page before the photos'
#   (theirs is the report's last, where Next does nothing), not yet drawn.
# Beside each time, the processor time the program and the X server spent
# on it (from /proc, in 10 ms ticks).
# The screen is watched by scripts/x-frames.c, which gives the input
# through XTest and reads the preview's area after every drawing the X
# server reports: the times count the program, Wine and the X server. Each
# input's pictures on the way are checked: a picture that is neither the one
# before nor the one after (a blank or half-drawn page) is counted and kept
# in the run folder.
# The photos are made once and kept in the build tree; the program runs on an
# Xvfb display and a Wine prefix of its own (scripts/e2e-session.sh), without
# a window manager unless QUILLET_WM=openbox.
# Usage: app/bench/preview_bench.sh [BUILD_DIR] [RUNS] [SCROLL_STEPS]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
runs=${2:-5}
steps=${3:-5}
run=$build/app/bench/preview-run
photos=$build/app/bench/camera-photos
if [ -z "${QUILLET_E2E_INNER:-}" ]; then
  . "$src/scripts/e2e-session.sh"
  host_tool "$build" x-frames -lX11 -lXdamage -lXfixes -lXtst || exit 1
  own_session "$build" "$run" 1280x800x24 bash "$0" "$build" "$runs" "$steps"
  exit
fi
. "$src/app/e2e/drive.sh"
. "$src/scripts/x-hand.sh"
set +e
log=$run/bench.log
out=$run/quillet.out
: >"$out"
frames=$build/wine/x-frames

report=$run/photos.kvd
say "making 4 photos (kept in $photos) and the report"
made=$("$wine" "$build/app/bench/picture_report_maker.exe" "$(winpath "$photos")" 4 "$(winpath "$report")" \
  fourpictures.kvl 2>&1) || fail "picture_report_maker: $made"
say "${made//$'\r'/}"

start_app "$(winpath "$report")"
act expect --within 300 "active~photos" idle=1 >/dev/null
act register-handler "$(winpath "$run/opened.log")" >/dev/null
pdf=$run/photos.pdf
act report pdf "$(winpath "$pdf")" "$run/opened.log" >/dev/null
[ -s "$pdf" ] || fail "the program wrote no PDF"
# The page of the four photos in the PDF: the one with four pictures.
page=$(pdfimages -list "$pdf" | awk 'NR > 2 { n[$1]++ } END { for (p in n) if (n[p] == 4) print p }' | head -n1)
[ -n "$page" ] || fail "no page of the PDF holds four pictures"
act select-section Photos >/dev/null

# The preview opened once, not counted: where it shows the page.
act print-preview >/dev/null
state=$(act expect 'pane!=-' idle=1)
read -r pl pt pr pb <<<"$(sed -n 's/^pane //p' <<<"$state")"
# The watched area: the view less its scroll bars' room.
wx=$pl wy=$pt ww=$((pr - pl - 17)) wh=$((pb - pt - 17))
import -display "$DISPLAY" -window root -crop "${ww}x${wh}+$wx+$wy" +repage "$run/zoom0.png"
# The paper: what is not the view's background (its top-left pixel) nor
# the paper's black shadow.
read -r w0 h0 <<<"$(convert "$run/zoom0.png" -fill black -opaque "$(convert "$run/zoom0.png" -format '%[pixel:p{0,0}]' info:)" \
  -trim -format '%w %h' info:)"
say "PDF page $page; the preview's page ${w0}x${h0} pixels at the first zoom step, the view ${ww}x${wh} at $wx,$wy"
keys() { xdotool key --delay 60 "$@"; }
# Close, on the preview's bar above the page.
close_preview() {
  move_to 426 $((pt - 28))
  xdotool click 1
  act expect pane=- idle=1 >/dev/null
}
close_preview

# The display's X server: the Xvfb that writes to this session's log.
xserver=0
for p in /proc/[0-9]*; do
  if [ "$(readlink "$p/fd/1" 2>/dev/null)" = "$QUILLET_WINE_DIR/xvfb.log" ] &&
    [ "$(cat "$p/comm" 2>/dev/null)" = Xvfb ]; then
    xserver=${p#/proc/}
    break
  fi
done

# watched NAME INPUT...: x-frames over the view while the input is given,
# until the program is idle; sets $settled (ms) and $paid (the program's and
# the X server's processor ms meanwhile) and adds the pictures between before
# and after to $between_total.
between_total=0
watched() {
  local name=$1 fifo=$run/watch.fifo between before
  shift
  before=$(($(cpu_ms "$app_job") + $(cpu_ms "$xserver")))
  mkdir -p "$run/$name"
  rm -f "$fifo"
  mkfifo "$fifo"
  "$frames" "$wx" "$wy" "$ww" "$wh" "$run/$name" "$@" <"$fifo" >"$run/$name/frames.txt" &
  local watcher=$!
  exec 8>"$fifo"
  # Idle twice over: what the program drew has reached the X server.
  drv expect idle=1 >/dev/null
  drv expect idle=1 >/dev/null
  echo >&8
  exec 8>&-
  wait "$watcher" || fail "x-frames failed for $name"
  paid=$(($(cpu_ms "$app_job") + $(cpu_ms "$xserver") - before))
  settled=$(sed -n 's/^settled //p' "$run/$name/frames.txt")
  between=$(sed -n 's/^between //p' "$run/$name/frames.txt")
  between_total=$((between_total + between))
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
now_ns() { date +%s%N; }
pdftoppm_ms() {
  local start end
  start=$(now_ns)
  pdftoppm -f "$page" -l "$page" -scale-to-x "$1" -scale-to-y "$2" -singlefile "$pdf" "$run/pdftoppm" || fail "pdftoppm failed"
  end=$(now_ns)
  echo $(((end - start) / 1000000))
}

declare -a z0 z1 z2 p0 p1 p2 scroll scroll_paid nexts
for ((r = 1; r <= runs; r++)); do
  move_to 640 780
  keys alt+f
  act expect popups=1 >/dev/null
  watched "run$r-zoom0" key v
  a=$settled pa=$paid
  act expect 'pane!=-' 'pane-bars=-' >/dev/null
  watched "run$r-zoom1" click $(((pl + pr) / 2)) $(((pt + pb) / 2))
  b=$settled pb_=$paid
  watched "run$r-zoom2" click $(((pl + pr) / 2)) $(((pt + pb) / 2))
  c=$settled pc=$paid
  act expect 'pane-bars~v' >/dev/null
  line="run $r: first draw ${a} / ${b} / ${c} ms (processor ${pa} / ${pb_} / ${pc} ms); scroll steps"
  for ((s = 1; s <= steps; s++)); do
    watched "run$r-down$s" key Down
    t=$settled
    scroll+=("$t") scroll_paid+=("$paid")
    line+=" $t ($paid)"
  done
  # Back to the first zoom step, then the page before.
  close_preview
  act print-preview >/dev/null
  act expect 'pane!=-' idle=1 >/dev/null
  watched "run$r-turn" key Prior
  n="$settled ms ($paid)"
  nexts+=("$settled")
  close_preview
  q0=$(pdftoppm_ms "$w0" "$h0")
  q1=$(pdftoppm_ms $((w0 * 2)) $((h0 * 2)))
  q2=$(pdftoppm_ms $((w0 * 3)) $((h0 * 3)))
  z0+=("$a") z1+=("$b") z2+=("$c") p0+=("$q0") p1+=("$q1") p2+=("$q2")
  say "$line; page turn $n; pdftoppm $q0 / $q1 / $q2 ms"
done
act exit >/dev/null
wait_app 120

ratio() { echo "$1 / $2" | bc -l | xargs printf '%.2f'; }
m0=$(median "${z0[@]}") m1=$(median "${z1[@]}") m2=$(median "${z2[@]}")
n0=$(median "${p0[@]}") n1=$(median "${p1[@]}") n2=$(median "${p2[@]}")
ms=$(median "${scroll[@]}") mp=$(median "${scroll_paid[@]}") mn=$(median "${nexts[@]}")
for k in 0 1 2; do
  eval "m=\$m$k n=\$n$k"
  printf 'median first draw at zoom step %d (%dx%d): %s ms, pdftoppm %s ms, ratio %s\n' \
    "$k" $((w0 * (k + 1))) $((h0 * (k + 1))) "$m" "$n" "$(ratio "$m" "$n")"
done
printf 'median scroll step of the zoomed page: %s ms, processor %s ms (%d steps); median page turn: %s ms\n' \
  "$ms" "$mp" "${#scroll[@]}" "$mn"
printf 'pictures between before and after (blank or half-drawn): %d\n' "$between_total"
