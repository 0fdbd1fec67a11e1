#!/usr/bin/env bash
# Times typing into the real program's note as a user types it: Quillet.exe
# under Wine, on an Xvfb display of 1280 x 800 of its own, opens a report
# whose note is PAGES pages long (make_note_report.exe: the typing bench's
# note) from its command line; a click puts the caret on the note's first
# line and KEYS characters are typed with real key events (xdotool, DELAY ms
# apart), through the program's input queue, its idle updates and its
# paints. When the note holds them all, the program's CPU time over the
# typing (its process's threads, from /proc) less its CPU time at rest over
# as long a time after it (the caret blinks), divided by the keys, is its
# time a key. Each run is a fresh start, so the keys timed are its first.
# Prints each run and the medians.
# Usage: app/bench/typing_in_note.sh [BUILD_DIR] [RUNS] [KEYS] [PAGES] [DELAY]
# QUILLET_TYPING_ANCHOR=EXE: another build of the program (beside its DLLs
# and content), timed the same way before each run of this one; the ratio
# of the medians is printed.
# QUILLET_TYPING_PERF=FILE: perf records the program over the first typing
# into FILE (not made again when it exists).
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
runs=${2:-3}
keys=${3:-300}
pages=${4:-50}
delay=${5:-30}
run=$build/bench/typing_in_note
if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  . "$src/scripts/e2e-session.sh"
  own_session "$build" "$run" 1280x800x24 bash "$0" "$build" "$runs" "$keys" "$pages" "$delay"
  exit
fi

. "$src/app/e2e/drive.sh"
. "$src/scripts/x-hand.sh"
log=$run/typing.log

# Nanoseconds on a CPU of every thread of process $1 so far.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'
}
now_ns() { date +%s%N; }

# Waits until process $1 spends under 2% of a CPU over half a second: the
# report is open and painted, nothing is left over from the start.
at_rest() {
  local i a b
  for ((i = 0; i < 240; i++)); do
    a=$(cpu_ns "$1")
    sleep 0.5
    b=$(cpu_ns "$1")
    [ $((b - a)) -lt 10000000 ] && return 0
  done
  fail "the program did not come to rest"
}

report=$run/note.kvd
length=$("$wine" "$build/app/bench/make_note_report.exe" "$(winpath "$report")" "$pages" 2>&1 </dev/null) ||
  fail "make_note_report: $length"
length=${length%% *}
say "report: $pages pages, $length characters"

# The characters typed: the bench's, a space every sixth.
text=
for ((i = 0; i < keys; i++)); do
  if ((i % 6 == 5)); then text+=' '; else text+=$(printf "\\$(printf '%03o' $((97 + i % 26)))"); fi
done

# One timed typing into a fresh start of program $1; sets per_key,
# rest_ms and wall.
time_typing() {
  "$wine" "$1" "$(winpath "$report")" </dev/null >>"$out" 2>&1 &
  app_job=$!
  act expect --within 120 "note-length=$length" foreground=main >/dev/null
  # The wine process the program runs in.
  pid=$app_job
  [ "$(cat /proc/$pid/comm 2>/dev/null)" = "$(basename "$1")" ] || fail "process $pid is not the program"
  read -r nl nt nr nb <<<"$(act state | sed -n 's/^note //p')"
  [ -n "$nb" ] || fail "no note window in the state"
  pane="$((nr - nl)) x $((nb - nt))"
  move_to $((nl + 30)) $((nt + 8))
  xdotool mousedown 1 sleep 0.06 mouseup 1
  act expect focus=QVTextPanelWindow >/dev/null
  at_rest "$pid"

  local profiler= c0 c1 c2 c3 w0 w1
  if [ -n "${QUILLET_TYPING_PERF:-}" ] && [ ! -e "$QUILLET_TYPING_PERF" ]; then
    perf record -F 4000 -g -p "$pid" -o "$QUILLET_TYPING_PERF" >/dev/null 2>&1 &
    profiler=$!
  fi
  c0=$(cpu_ns "$pid") w0=$(now_ns)
  xdotool type --delay "$delay" "$text"
  act wait-note-length $((length + keys)) >/dev/null
  c1=$(cpu_ns "$pid") w1=$(now_ns)
  if [ -n "$profiler" ]; then
    kill -INT "$profiler"
    wait "$profiler"
  fi
  shot_screen typed >/dev/null 2>&1
  wall=$(((w1 - w0) / 1000000))
  # As long again at rest.
  c2=$(cpu_ns "$pid")
  sleep "$(echo "$wall / 1000" | bc -l)"
  c3=$(cpu_ns "$pid")
  kill "$app_job" 2>/dev/null
  wait_app 30 >/dev/null
  busy_ms=$(echo "($c1 - $c0) / 1000000" | bc -l)
  rest_ms=$(echo "($c3 - $c2) / 1000000" | bc -l)
  per_key=$(echo "($busy_ms - $rest_ms) / $keys" | bc -l)
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
anchor=${QUILLET_TYPING_ANCHOR:-}
program=() anchored=() rest=() walls=()
for ((r = 1; r <= runs; r++)); do
  if [ -n "$anchor" ]; then
    time_typing "$anchor"
    printf 'run %d, anchor: note pane %s, %d keys in %d ms: %.0f ms of CPU, at rest %.0f ms, %.2f ms a key\n' \
      "$r" "$pane" "$keys" "$wall" "$busy_ms" "$rest_ms" "$per_key" | tee -a "$log"
    anchored+=("$per_key")
  fi
  time_typing "$app"
  printf 'run %d: note pane %s, %d keys in %d ms: %.0f ms of CPU, at rest %.0f ms, %.2f ms a key\n' \
    "$r" "$pane" "$keys" "$wall" "$busy_ms" "$rest_ms" "$per_key" | tee -a "$log"
  program+=("$per_key") rest+=("$rest_ms") walls+=("$wall")
done
printf 'median over %d runs: %.2f ms of the program'"'"'s CPU a key (goal: 5 ms), at rest %.0f ms, typing %.0f ms\n' \
  "$runs" "$(median "${program[@]}")" "$(median "${rest[@]}")" "$(median "${walls[@]}")" | tee -a "$log"
if [ -n "$anchor" ]; then
  printf 'anchor median %.2f ms a key; program / anchor %.2f\n' "$(median "${anchored[@]}")" \
    "$(echo "$(median "${program[@]}") / $(median "${anchored[@]}")" | bc -l)" | tee -a "$log"
fi
