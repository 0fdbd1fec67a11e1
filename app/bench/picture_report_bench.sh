#!/usr/bin/env bash
# Times the program opening and saving a report of camera photos beside
# base64 on the same bytes, in turn, and prints each run, the medians and the
# ratios:
#   open: from the command line ("Quillet.exe report.kvd", the program's
#   start included) until the report's window is the active one with its
#   tree of sections and the program is idle (its main window enabled, no
#   progress up, its thread answering; the driver's "expect --clock"), against
#   `base64 -d text > bytes` (the program decodes the report's pictures into
#   its image cache);
#   save: from Ctrl+S, pressed through XTest (xdotool) after a letter typed
#   into the note, until the program closes the written file (inotify,
#   scripts/closed-after.c), against `base64 pictures > text`.
# Beside each time: the processor time it cost, the program's, the Wine
# server's and services' and the X server's over the same span (the anchors:
# their own process's).
# Every timed step follows a sync, so that none pays for writing out what
# the step before it wrote.
# The pictures (4000 x 3000 JPEGs of some 3 to 5 MB, picture_report_maker)
# are made once and kept in the build tree; the anchors work on the same
# bytes, the pictures one after the other. The program runs on an Xvfb
# display and a Wine prefix of its own (scripts/e2e-session.sh), without a window
# manager unless QUILLET_WM=openbox. The screen at the first counted open is
# kept as build/app/bench/picture-report-run/opened.png.
# Usage: app/bench/picture_report_bench.sh [BUILD_DIR] [RUNS] [PICTURES]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
runs=${2:-5}
pictures=${3:-200}
run=$build/app/bench/picture-report-run
photos=$build/app/bench/camera-photos
. "$src/scripts/e2e-session.sh"
bench_session "$build" "$run" closed-after "$runs" "$pictures"
. "$src/app/e2e/drive.sh"
. "$src/scripts/session-cpu.sh"
set +e
log=$run/bench.log
out=$run/quillet.out
: >"$out"

report=$run/photos.kvd
say "making $pictures photos (kept in $photos) and the report"
mkdir -p "$photos"
act_maker=$("$wine" "$build/app/bench/picture_report_maker.exe" "$(winpath "$photos")" "$pictures" "$(winpath "$report")" 2>&1) ||
  fail "picture_report_maker: $act_maker"
say "${act_maker//$'\r'/}"
# The anchors' bytes: the pictures in the report's order.
for ((i = 0; i < pictures; i++)); do cat "$photos/picture$i.jpg"; done >"$run/pictures.bin"
base64 "$run/pictures.bin" >"$run/pictures.b64"
report_bytes=$(stat -c %s "$report")
say "report $((report_bytes / 1048576)) MB, pictures $(($(stat -c %s "$run/pictures.bin") / 1048576)) MB"

host_tool "$build" whole-cost || fail "cannot build scripts/whole-cost.c"
# "PROGRAM SERVER X" ms of processor time so far.
costs() { echo "$(cpu_ms "$app_job") $(cpu_ms $session) $(cpu_ms "$QUILLET_X_PID")"; }
# The processor time between two costs: "PROGRAM SERVER X".
spent() { paste -d' ' <(tr ' ' '\n' <<<"$1") <(tr ' ' '\n' <<<"$2") | awk '{ d[NR] = $2 - $1 } END { print d[1], d[2], d[3] }'; }
# Wall and processor milliseconds of an anchor, a whole process: "WALL CPU".
anchor() {
  sync
  "$build/wine/whole-cost" -o "$run/anchor" "$@"
  awk '{print $1, $2}' "$run/anchor"
}

name=photos
# A first open and close, not counted: Wine's files and fonts in the cache.
start_app "$(winpath "$report")"
act expect --within 900 "active~$name" sections=2 idle=1 >/dev/null
act exit >/dev/null
wait_app 300 || fail "the program did not end after the first open"

opens=() loads=() saves=() encodes=() open_cpus=() load_cpus=() save_cpus=() encode_cpus=()
for ((r = 1; r <= runs; r++)); do
  leftovers
  session=$(session_processes "$WINEPREFIX")
  # As on a user's desktop: the X resources loaded (see session-cpu.sh).
  desktop_resources
  sync
  before="0 $(cpu_ms $session) $(cpu_ms "$QUILLET_X_PID")"
  start=$(now_ms)
  start_app "$(winpath "$report")"
  state=$(drv expect --within 900 --clock "active~$name" sections=2 idle=1) || fail "the report did not open: $state"
  open_cpu=$(spent "$before" "$(costs)")
  held=$(sed -n 's/^held-at //p' <<<"$state")
  open=$((held - start))
  # What the user sees at that moment, kept for a look.
  [ "$r" = 1 ] && shot_screen opened
  read -r load load_cpu <<<"$(anchor sh -c 'base64 -d "$1" >"$2"' - "$run/pictures.b64" "$run/bytes")"
  rm -f "$run/bytes"
  # Save is enabled for a changed report: a letter in its note.
  act note "x" >/dev/null
  act expect idle=1 >/dev/null
  sync
  before=$(costs)
  save=$("$build/wine/closed-after" 900000 "$report" xdotool key ctrl+s)
  [ "$save" = timeout ] && fail "Ctrl+S did not write $report"
  save_cpu=$(spent "$before" "$(costs)")
  act expect idle=1 >/dev/null
  saved_bytes=$(stat -c %s "$report")
  [ "$saved_bytes" -ge $((report_bytes - 4096)) ] || fail "the saved report has $saved_bytes bytes, the report $report_bytes"
  read -r encode encode_cpu <<<"$(anchor sh -c 'base64 "$1" >"$2"' - "$run/pictures.bin" "$run/text")"
  rm -f "$run/text"
  act exit >/dev/null
  wait_app 300 || fail "the program did not end"
  read -r op os ox <<<"$open_cpu"
  read -r sp ss sx <<<"$save_cpu"
  printf 'run %d: open %d ms (processor: the program %d ms, the Wine server and services %d ms, the X server %d ms), base64 -d %d ms (processor %d ms), ratio %.2f; save %d ms (processor %d + %d + %d ms), base64 %d ms (processor %d ms), ratio %.2f\n' \
    "$r" "$open" "$op" "$os" "$ox" "$load" "$load_cpu" "$(echo "$open / $load" | bc -l)" \
    "$save" "$sp" "$ss" "$sx" "$encode" "$encode_cpu" "$(echo "$save / $encode" | bc -l)" | tee -a "$log"
  open_cpus+=("$((op + os + ox))") load_cpus+=("$load_cpu") save_cpus+=("$((sp + ss + sx))") encode_cpus+=("$encode_cpu")
  opens+=("$open") loads+=("$load") saves+=("$save") encodes+=("$encode")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mo=$(median "${opens[@]}") ml=$(median "${loads[@]}") ms=$(median "${saves[@]}") me=$(median "${encodes[@]}")
moc=$(median "${open_cpus[@]}") mlc=$(median "${load_cpus[@]}") msc=$(median "${save_cpus[@]}") mec=$(median "${encode_cpus[@]}")
printf 'median (%d photos, %d MB): open %.0f ms against %.0f ms, ratio %.2f (processor %.0f ms against %.0f ms, ratio %.2f); save %.0f ms against %.0f ms, ratio %.2f (processor %.0f ms against %.0f ms, ratio %.2f)\n' \
  "$pictures" $(($(stat -c %s "$run/pictures.bin") / 1048576)) "$mo" "$ml" "$(echo "$mo / $ml" | bc -l)" \
  "$moc" "$mlc" "$(echo "$moc / $mlc" | bc -l)" "$ms" "$me" "$(echo "$ms / $me" | bc -l)" \
  "$msc" "$mec" "$(echo "$msc / $mec" | bc -l)" | tee -a "$log"
rm -f "$run/pictures.bin" "$run/pictures.b64" "$report"
