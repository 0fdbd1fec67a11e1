#!/usr/bin/env bash
# What the program costs the machine at rest, beside Wine's notepad: on an
# Xvfb display of 1280 x 800 of its own, the program starts with a new report
# and a click puts the keys in its note (the caret blinks); nothing more is
# done for SECONDS, and the processor time of the program's process, of the
# Wine server and of the X server over that time is counted (from /proc).
# Then notepad starts in the same session, a click puts the keys in its
# text, and it is counted the same way. Each run starts both afresh, in turn.
# Prints each run, the medians in milliseconds of processor time a second,
# and the ratio of the totals.
# Usage: app/bench/at_rest_bench.sh [BUILD_DIR] [RUNS] [SECONDS]
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
runs=${2:-5}
seconds=${3:-20}
run=$build/bench/at_rest
if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  . "$src/scripts/e2e-session.sh"
  own_session "$build" "$run" 1280x800x24 bash "$0" "$build" "$runs" "$seconds"
  exit
fi

. "$src/app/e2e/drive.sh"
. "$src/scripts/x-hand.sh"
log=$run/at_rest.log
server=$(wineserver_pid) || fail "no Wine server for $WINEPREFIX"
xserver=${QUILLET_X_PID:?the session names its X server}

# Nanoseconds on a processor of every thread of process $1 so far.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'
}

# count PID: the processor time of PID, the Wine server and the X server over
# $seconds, in microseconds a second: "PROGRAM SERVER X".
count() {
  local p0 s0 x0 p1 s1 x1 t0 t1
  t0=$(date +%s%N)
  p0=$(cpu_ns "$1"); s0=$(cpu_ns "$server"); x0=$(cpu_ns "$xserver")
  sleep "$seconds"   # the time counted, not a wait for the program
  p1=$(cpu_ns "$1"); s1=$(cpu_ns "$server"); x1=$(cpu_ns "$xserver")
  t1=$(date +%s%N)
  kill -0 "$1" 2>/dev/null || fail "process $1 ended while counted"
  local span=$(((t1 - t0) / 1000))
  echo $(((p1 - p0) * 1000 / span)) $(((s1 - s0) * 1000 / span)) $(((x1 - x0) * 1000 / span))
}

# Microseconds a second as milliseconds: 1234 -> 1.234.
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# The window titled $1 shown, within 60 s: its geometry "X Y W H".
shown() {
  local id end=$((SECONDS + 60))
  while :; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { xdotool getwindowgeometry --shell "$id" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ { printf "%s ", $2 }'; return 0; }
    [ $SECONDS -ge $end ] && fail "no window \"$1\""
    sleep 0.2
  done
}

# quillet_at_rest: a fresh start with a new report, the keys in its note.
quillet_at_rest() {
  start_app
  startup_new >/dev/null || exit 1
  local nl nt
  read -r nl nt _ _ <<<"$(act state | sed -n 's/^note //p')"
  [ -n "$nt" ] || fail "no note window in the state"
  move_to $((nl + 60)) $((nt + 30))
  xdotool click 1
  act expect focus=QVTextPanelWindow popups=0 >/dev/null || exit 1
  count "$app_job"
  act save-as "$(winpath "$run/rest$1.kvd")" >/dev/null || exit 1
  act exit >/dev/null || exit 1
  wait_app 30 || fail "the program did not end after Exit"
}

# notepad_at_rest: a fresh notepad, the keys in its text.
notepad_at_rest() {
  # By its path, so that the process started is notepad's own, not a
  # launcher's that waits for it.
  "$wine" "$WINEPREFIX/drive_c/windows/notepad.exe" </dev/null >>"$out" 2>&1 &
  local job=$! x y w h
  read -r x y w h <<<"$(shown "Untitled - Notepad")"
  move_to $((x + w / 2)) $((y + h / 2))
  xdotool click 1
  count "$job"
  xdotool key alt+F4
  local end=$((SECONDS + 30))
  while kill -0 "$job" 2>/dev/null; do
    [ $SECONDS -ge $end ] && fail "notepad did not end after Alt+F4"
    sleep 0.1
  done
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

say "at rest for $seconds s, $runs runs; processor time in ms a second: the program's (or notepad's) process + Wine server + X server"
q_totals=() n_totals=() q_parts=() n_parts=()
for ((i = 1; i <= runs; i++)); do
  read -r qp qs qx <<<"$(quillet_at_rest "$i")"
  [ -n "$qx" ] || exit 1
  read -r np ns nx <<<"$(notepad_at_rest)"
  [ -n "$nx" ] || exit 1
  q_totals+=($((qp + qs + qx))); n_totals+=($((np + ns + nx)))
  q_parts+=("$qp $qs $qx"); n_parts+=("$np $ns $nx")
  say "run $i: Quillet $(ms "$qp") + $(ms "$qs") + $(ms "$qx") = $(ms $((qp + qs + qx))); notepad $(ms "$np") + $(ms "$ns") + $(ms "$nx") = $(ms $((np + ns + nx)))"
done
qm=$(printf '%s\n' "${q_totals[@]}" | median)
nm=$(printf '%s\n' "${n_totals[@]}" | median)
for part in 1 2 3; do
  qpm[$part]=$(printf '%s\n' "${q_parts[@]}" | awk -v f=$part '{ print $f }' | median)
  npm[$part]=$(printf '%s\n' "${n_parts[@]}" | awk -v f=$part '{ print $f }' | median)
done
say "median: Quillet $(ms "$qm") ms/s (process $(ms "${qpm[1]}"), Wine server $(ms "${qpm[2]}"), X server $(ms "${qpm[3]}")); notepad $(ms "$nm") ms/s (process $(ms "${npm[1]}"), Wine server $(ms "${npm[2]}"), X server $(ms "${npm[3]}"))"
if [ "$nm" -gt 0 ]; then
  say "ratio Quillet / notepad: $(echo "scale=2; $qm / $nm" | bc)"
else
  say "ratio: notepad used no measurable time"
fi
