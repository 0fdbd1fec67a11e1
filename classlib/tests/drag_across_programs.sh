#!/usr/bin/env bash
# A drag between two programs under a user's real hand: the pointer and the
# keys of the X server (XTest, through xdotool), in the test's slot. One
# program is the drop target, which stops answering (hang) or dies in the
# middle of a call (die) once the drag is over it; the other is the source,
# whose drag the user started with a press in its window. When the user
# lets go of the button or presses Escape, the source's drag must end, with
# no drop, and the source must end whole.
# Usage: drag_across_programs.sh BUILD_DIR RUN_DIR hang|die release|escape
set -u
build=$(cd "$1" && pwd)
rm -rf "$2"
mkdir -p "$2"
run=$(cd "$2" && pwd)
mode=$3
ending=$4
src=$(cd "$(dirname "$0")/../.." && pwd)
program=$build/classlib/tests/classlib_ole_tests.exe
log=$run/drag.log
: >"$log"

# The slot's display and Wine session, as wine-run.sh finds them.
slot=${QUILLET_SLOT:-}
if [ -z "$slot" ] && [[ "${CTEST_RESOURCE_GROUP_0_SLOTS:-}" =~ id:([0-9]+) ]]; then
  slot=${BASH_REMATCH[1]}
fi
if [ -z "${QUILLET_SLOT_ROOT:-}" ] || [ -z "$slot" ] || [ ! -f "$QUILLET_SLOT_ROOT/$slot/display" ]; then
  echo "drag_across_programs.sh: no test slot (run it through scripts/test.sh)" >&2
  exit 2
fi
export QUILLET_WINE_DIR=$QUILLET_SLOT_ROOT/$slot
DISPLAY=$(cat "$QUILLET_SLOT_ROOT/$slot/display")
export DISPLAY
. "$src/scripts/wine-env.sh"
make_prefix

started=$SECONDS
say() { echo "[$((SECONDS - started))s] $*" >&2; }
pids=()
cleanup() {
  local pid
  echo quit >>"$log"
  xdotool mouseup 1 2>/dev/null
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
}
trap cleanup EXIT
fail() {
  say "FAILED: $*"
  import -display "$DISPLAY" -window root "$run/failure.png" 2>/dev/null
  say "the programs' log:"
  tr -d '\r' <"$log" | sed 's/^/  | /' >&2
  exit 1
}

# Waits up to LIMIT seconds for a line of the log: logged LIMIT TEXT.
logged() {
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    tr -d '\r' <"$log" | grep -qx "$2" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to LIMIT seconds for a program to end; its exit status, 124 when
# it did not end.
ended() {
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    kill -0 "$2" 2>/dev/null || { wait "$2"; return $?; }
    sleep 0.1
  done
  return 124
}

. "$src/scripts/x-hand.sh"

winlog="Z:${log//\//\\}"
# start MODE FILTER: one of the two programs, in the background.
start() {
  QUILLET_DRAG_TARGET_FILE=$winlog QUILLET_DRAG_TARGET_MODE=$1 \
    "$wine" "$program" --gtest_also_run_disabled_tests "--gtest_filter=$2" </dev/null >>"$run/$1.out" 2>&1 &
  pids+=($!)
}

say "target: $mode, the user's end: $ending, on $DISPLAY"
start "$mode" DISABLED_DragTargetProgram.Serve
target=${pids[-1]}
logged 120 ready || fail "the target program did not start"
start source DISABLED_DragSourceProgram.DragWhenTheUserPresses
source=${pids[-1]}
logged 120 "source ready" || fail "the source program did not start"

# The windows' places are the programs' own (OleDragAcrossProgramsTest.cpp):
# the source's centre at 200,375, the target's at 750,400.
# The keyboard goes to the program the user works in: a window manager gives
# it the X focus when the user clicks in it; without one (the slots' displays)
# the focus follows the pointer, over to the target. The source takes it here
# as under a window manager.
source_window=$(xdotool search --name '^drag source$' | head -n 1)
[ -n "$source_window" ] || fail "no source window on the display"
xdotool windowfocus --sync "$source_window" || fail "the source window did not take the keyboard"
move_to 200 375
xdotool sleep 0.1 mousedown 1
logged 30 pressed || fail "the source did not take the press"
move_to 230 380
move_to 750 400
case $mode in
  hang) logged 60 enter || fail "the drag never reached the target" ;;
  die)
    logged 60 dying || fail "the drag never reached the target"
    ended 60 "$target"
    [ $? = 124 ] && fail "the target program did not die"
    ;;
esac
say "the target has stopped answering; the user ends the drag"
case $ending in
  release) xdotool mouseup 1 ;;
  escape) xdotool key Escape ;;
esac
logged 60 "drag ended 0" || fail "the drag did not end when the user ended it"
say "the drag ended"
xdotool mouseup 1 2>/dev/null
echo quit >>"$log"
ended 120 "$source"
status=$?
[ $status = 124 ] && fail "the source program did not end"
logged 5 "source whole" || fail "the source program crashed ending OLE (exit status $status, see $run/source.out)"
[ $status = 0 ] || fail "the source program ended with $status"
tr -d '\r' <"$log" | grep -qx drop && fail "the target was told of a drop"
if [ "$mode" = hang ]; then
  ended 120 "$target"
  status=$?
  [ $status = 0 ] || fail "the target program ended with $status once it answered again"
fi
say "passed"
