#!/usr/bin/env bash
# Times the program opening a large report from the command line beside
# `xmllint --stream --noout` reading the same file, in turn, and prints each
# run, the medians and the ratio. The report (about 50 MB, some 29,000
# sections with rich-text notes, pictures and page templates) is the one
# document/bench/compare_xmllint.sh reads, made by xml_load_bench.
#   open: from the command line ("Quillet.exe large.kvd", the program's start
#   included) until the report's window is the active one with every section
#   in its tree and the program is idle (its main window enabled and its
#   thread answering; the driver's "opened"), with the Wine server warm (a
#   Wine session already running). Beside it: the processor time of the
#   program's process, and of the Wine server and services and the X server
#   over the same time.
#   xmllint: the whole process, and its processor time.
# Each timed step follows a sync. The program runs on an Xvfb display and a
# Wine prefix of its own (scripts/e2e-session.sh), without a window manager
# unless QUILLET_WM=openbox; a first open, not counted, fills Wine's caches.
# Usage: app/bench/large_report_bench.sh [BUILD_DIR] [RUNS] [MEGABYTES]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
runs=${2:-5}
megabytes=${3:-50}
run=$build/app/bench/large-report-run
command -v xmllint >/dev/null || { echo "xmllint is missing: apt-get install libxml2-utils" >&2; exit 1; }
. "$src/scripts/e2e-session.sh"
bench_session "$build" "$run" whole-cost "$runs" "$megabytes"
. "$src/app/e2e/drive.sh"
. "$src/scripts/session-cpu.sh"
set +e
log=$run/bench.log
out=$run/quillet.out
: >"$out"

name=large
report=$run/$name.kvd
made=$("$wine" "$build/document/bench/xml_load_bench.exe" write "$(winpath "$report")" "$megabytes" 2>&1 </dev/null) ||
  fail "xml_load_bench write: $made"
made=${made//$'\r'/}
sections=$(sed -nE 's/^document: ([0-9]+) sections.*/\1/p' <<<"$made")
[ -n "$sections" ] || fail "xml_load_bench made no document: $made"
say "$made"


# A first open and close, not counted: Wine's files and fonts in the cache.
leftovers
start_app "$(winpath "$report")"
act opened "$sections" >/dev/null
act expect --within 300 "active~$name" idle=1 >/dev/null
act exit >/dev/null
wait_app 300 || fail "the program did not end after the first open"

figures=$run/figures
opens=() programs=() servers=() xs=() lints=() lint_cpu=()
for ((r = 1; r <= runs; r++)); do
  leftovers
  # As on a user's desktop: the X resources loaded (see session-cpu.sh).
  desktop_resources
  session=$(session_processes "$WINEPREFIX")
  sync
  server0=$(cpu_ms $session) x0=$(cpu_ms "$QUILLET_X_PID")
  start=$(now_ms)
  start_app "$(winpath "$report")"
  state=$(drv opened "$sections") || fail "the report did not open: $state"
  program=$(cpu_ms "$app_job") server1=$(cpu_ms $session) x1=$(cpu_ms "$QUILLET_X_PID")
  held=$(sed -n 's/^held-at //p' <<<"$state")
  open=$((held - start))
  act expect "active~$name" idle=1 >/dev/null
  [ "$r" = 1 ] && shot_screen opened
  act exit >/dev/null
  wait_app 300 || fail "the program did not end"
  sync
  "$build/wine/whole-cost" -o "$figures" xmllint --stream --noout "$report"
  read -r lint lintcpu _ <"$figures"
  server=$((server1 - server0)) x=$((x1 - x0))
  printf 'run %d: open %d ms (processor: the program %d ms, the Wine server and services %d ms, the X server %d ms), xmllint --stream %d ms (processor %d ms), ratio %.2f\n' \
    "$r" "$open" "$program" "$server" "$x" "$lint" "$lintcpu" "$(echo "$open / $lint" | bc -l)" | tee -a "$log"
  opens+=("$open") programs+=("$program") servers+=("$server") xs+=("$x") lints+=("$lint") lint_cpu+=("$lintcpu")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mo=$(median "${opens[@]}") mp=$(median "${programs[@]}") ms=$(median "${servers[@]}") mx=$(median "${xs[@]}")
ml=$(median "${lints[@]}") mlc=$(median "${lint_cpu[@]}")
printf 'median (%d sections, %d MB): open %.0f ms (processor: the program %.0f ms, the Wine server and services %.0f ms, the X server %.0f ms), xmllint --stream %.0f ms (processor %.0f ms), ratio %.2f; processor time ratio %.2f\n' \
  "$sections" "$(($(stat -c %s "$report") / 1048576))" "$mo" "$mp" "$ms" "$mx" "$ml" "$mlc" "$(echo "$mo / $ml" | bc -l)" \
  "$(echo "($mp + $ms + $mx) / $mlc" | bc -l)" | tee -a "$log"
rm -f "$report"
