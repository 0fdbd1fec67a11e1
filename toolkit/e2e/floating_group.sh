#!/usr/bin/env bash
# Two docking panes floating together in one frame, under a user's real
# input: the toolkit's floating group program under Wine on a display and a
# prefix of its own, the pointer and keys driven through XTest (xdotool),
# under openbox or without a window manager. Pane A and pane B are floated
# by their captions, B's frame is dropped on A's so that one frame holds
# both, A is taken out of that frame by its own caption and docked at the
# frame's left side, and B's frame must show what painting it anew shows;
# the program is closed with Alt+F4 and started again,
# and the layout must come back.
# Usage: floating_group.sh BUILD_DIR RUN_DIR openbox|bare
# RUN_DIR is emptied first; it keeps the log, the program's output, a
# screenshot of the group and, on failure, one of the screen.
set -u
build=$(cd "$1" && pwd)
mkdir -p "$2"
run=$(cd "$2" && pwd)
wm=$3
src=$(cd "$(dirname "$0")/../.." && pwd)

if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  . "$src/scripts/e2e-session.sh"
  own_setup_session "$build" "$run" "$wm" 1280x800x24 bash "$0" "$build" "$run" "$wm"
  exit
fi

. "$src/scripts/wine-env.sh"
. "$src/scripts/x-hand.sh"
regions=$run/regions
mkdir -p "$regions"
. "$src/scripts/x-eyes.sh"
program=$build/e2e/toolkit_floating_group.exe
probe=$build/e2e/toolkit_floating_group_probe.exe
log=$run/floating-group.log
out=$run/program.out
report=$run/panes.txt
: >"$out"
started=$SECONDS

say() { echo "[$((SECONDS - started))s] $*" | tee -a "$log" >&2; }
shot() { import -display "$DISPLAY" -window root "$run/$1.png" 2>/dev/null && say "screenshot: $run/$1.png"; }
fail() {
  say "FAILED: $*"
  shot failure
  tail -n 20 "$out" | sed 's/^/  | /' >&2
  exit 1
}
say "set-up: $wm on $DISPLAY"

start_program() {
  "$wine" "$program" "Z:${report//\//\\}" </dev/null >>"$out" 2>&1 &
  program_job=$!
}

# The program's report (see FloatingGroupApp.cpp), asked afresh.
panes() {
  rm -f "$report"
  "$wine" "$probe" </dev/null 2>>"$log" >/dev/null && tr -d '\r' <"$report"
}
# pane NAME: its line's fields after "pane NAME": PLACE GROUP COUNT L T R B
# CAPTION CL CT CR CB FRONT.
pane() { awk -v n="$1" '$1 == "pane" && $2 == n { $1 = $2 = ""; print; exit }' <<<"$now"; }

# wait_for DESCRIPTION AWK-CONDITION: asks for the report until the awk
# program over it prints "yes", 30 s at most; the last report stays in $now.
wait_for() {
  local what=$1 cond=$2 deadline=$((SECONDS + 30))
  while :; do
    now=$(panes)
    if [ "$(awk "$cond" <<<"$now")" = yes ]; then
      say "ok: $what"
      printf '%s\n' "$now" | sed 's/^/  | /' >>"$log"
      return 0
    fi
    [ $SECONDS -ge $deadline ] && break
  done
  printf '%s\n' "$now" | sed 's/^/  | /' | tee -a "$log" >&2
  fail "$what"
}

# Conditions on the report: the pane lines' fields by pane.
fields='$1 == "pane" { place[$2] = $3; group[$2] = $4; count[$2] = $5; front[$2] = $15 }'

# drag FROM_X FROM_Y TO_X TO_Y: pressed at one point and moved there as a
# hand moves; the button stays down. A pane or a floating frame is dragged as
# an outline and goes where the button is let go: the caller waits until the
# program has taken the last move (taken), then lets go (release).
drag() {
  say "drag from $1,$2 to $3,$4"
  move_to "$1" "$2"
  xdotool sleep 0.2 mousedown 1 sleep 0.1
  move_to "$3" "$4"
}

# taken X Y: the program has taken the pointer's move to X Y off its queue.
taken() {
  wait_for "the program took the move to $1,$2" '$1 == "taken" { print ($2 == '"$1"' && $3 == '"$2"') ? "yes" : "no" }'
}

release() { xdotool mouseup 1; }

# The point of a pane's own caption, as a user takes it: "X Y".
caption_of() {
  local _p _g _c l t r b cap
  read -r _p _g _c l t r b cap _ <<<"$(pane "$1")"
  [ "${cap:-0}" -gt 0 ] || fail "pane $1 shows no caption of its own"
  echo $((l + 20)) $((t + 1 + cap / 2))
}

client() { awk '$1 == "client" { print $2, $3, $4, $5 }' <<<"$now"; }
# The pane lines without their frames' handles, which a new start renews.
layout() { awk '$1 == "pane" { $4 = ""; print }' <<<"$now"; }

say "1. first start: both panes docked at the left"
start_program
wait_for "both panes docked at the left" "$fields"' END { print (place["A"] == "left" && place["B"] == "left") ? "yes" : "no" }'

# The floating frames are put beside the window, not over it.
read -r _ _ wr _ <<<"$(awk '$1 == "window" { print $2, $3, $4, $5 }' <<<"$now")"

say "2. pane A floated by its caption beside the window"
read -r cl ct cr cb <<<"$(client)"
read -r x y <<<"$(caption_of A)"
drag "$x" "$y" $((wr + 200)) $((ct + 40))
taken $((wr + 200)) $((ct + 40))
release
wait_for "pane A floats alone" "$fields"' END { print (place["A"] == "float" && count["A"] == 1 && place["B"] == "left") ? "yes" : "no" }'

say "3. pane B floated by its caption beside the window, below A's frame"
read -r cl ct cr cb <<<"$(client)"
read -r x y <<<"$(caption_of B)"
drag "$x" "$y" $((wr + 200)) $((ct + 420))
taken $((wr + 200)) $((ct + 420))
release
wait_for "panes A and B float each in a frame of its own" "$fields"'
  END { print (place["A"] == "float" && place["B"] == "float" && count["A"] == 1 && count["B"] == 1 && group["A"] != group["B"]) ? "yes" : "no" }'

say "4. B's frame taken by its caption and dropped on A's left edge: one frame holds both, in front of the window"
read -r _p _g _c al at ar ab _ <<<"$(pane A)"
read -r _p _g _c _ _ _ _ _ fl ft fr fb _ <<<"$(pane B)"
[ $((fb - ft)) -gt 0 ] || fail "B's floating frame has no caption"
drag $((fl + 20)) $(((ft + fb) / 2)) $((al + 3)) $(((at + ab) / 2))
taken $((al + 3)) $(((at + ab) / 2))
release
wait_for "one floating frame holds A and B, in front of the window" "$fields"'
  END { print (place["A"] == "float" && place["B"] == "float" && group["A"] == group["B"] && count["A"] == 2 && front["A"] == 1) ? "yes" : "no" }'
shot group

say "5. A taken out of the group by its own caption and dropped at the window's left side"
read -r cl ct cr cb <<<"$(client)"
read -r x y <<<"$(caption_of A)"
drag "$x" "$y" $((cl + 6)) $(((ct + cb) / 2))
taken $((cl + 6)) $(((ct + cb) / 2))
release
wait_for "A docked at the left, B floating alone" "$fields"'
  END { print (place["A"] == "left" && group["A"] == 0 && place["B"] == "float" && count["B"] == 1) ? "yes" : "no" }'
shot torn-out
before=$(layout)

say "5a. B's frame, left alone, shows what painting it anew whole shows"
read -r fl ft fr fb <<<"$(awk '$1 == "frame" && $2 == "B" { print $3, $4, $5, $6 }' <<<"$now")"
at_rest b-frame "$fl" "$ft" $((fr - fl)) $((fb - ft))
"$wine" "$probe" repaint </dev/null 2>>"$log" >/dev/null || fail "the program did not paint its floating frames anew"
wait_same b-frame
say "ok: B's frame is as painted anew"

# close: a click on the window's empty middle part makes it the foreground
# window, Alt+F4 closes it, and the program ends.
close_program() {
  local cl ct cr cb deadline=$((SECONDS + 30))
  read -r cl ct cr cb <<<"$(client)"
  move_to $((cl + 40)) $((cb - 40))
  xdotool sleep 0.1 click 1
  wait_for "the window is the foreground window" '$1 == "active" { print ($2 == 1) ? "yes" : "no" }'
  say "keys: alt+F4"
  xdotool key --delay 60 alt+F4
  while kill -0 "$program_job" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "the program did not end after Alt+F4"
    sleep 0.1
  done
  wait "$program_job" || fail "the program ended with status $?"
  say "ok: the program ended"
}

say "6. closed with Alt+F4 and started again: A at the left, B floating alone, where they were"
close_program
start_program
want=$(awk '{ printf "%s\\n", $0 }' <<<"$before")
wait_for "A docked at the left, B floating alone, each where it was" \
  '$1 == "pane" { $4 = ""; got = got $0 "\n" } END { print (got == "'"$want"'") ? "yes" : "no" }'
close_program
say "passed in $((SECONDS - started)) s"
