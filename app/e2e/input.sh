# A user's hands and eyes for the interaction suite: real input through the
# X server's XTest extension (xdotool), the pointer moved in small steps and
# buttons and keys pressed with human timing, and the screen read back
# (ImageMagick) and compared region by region. Sourced by interaction.sh,
# inside drive.sh's session ($DISPLAY, $run, say, fail).
#
# The pauses here are the pace of a hand, never a wait for the program: every
# check polls for its condition until a deadline.

regions=$run/regions
mkdir -p "$regions"
xshown=$build/wine/x-shown

. "$src/scripts/x-hand.sh"
. "$src/scripts/x-eyes.sh"

# click X Y [HOLD_SECONDS]: moves there, presses and lets go after HOLD
# (0.06 s unless given: a quick click is some 20 ms).
click_at() {
  move_to "$1" "$2"
  xdotool sleep 0.05 mousedown 1 sleep "${3:-0.06}" mouseup 1
}

double_click_at() {
  move_to "$1" "$2"
  xdotool sleep 0.05 mousedown 1 sleep 0.05 mouseup 1 sleep 0.08 mousedown 1 sleep 0.05 mouseup 1
}

# The wheel, one notch a step: wheel down|up [NOTCHES].
wheel() {
  local button=5 i
  [ "$1" = up ] && button=4
  for ((i = 0; i < ${2:-1}; i++)); do
    xdotool click "$button" sleep 0.05
  done
}

# Keys by keysym, 60 ms apart: keys alt+v Down Return.
keys() {
  say "keys: $*"
  x_focus_in_program
  xdotool key --delay 60 "$@"
}

# ---- What the program says ----

# expect FACT...: polls the program's state until every fact holds (see the
# driver's "expect"); the state is logged. Fails the suite otherwise.
expect() {
  ask_state "expected: $*" expect "$@"
}

# holds_for MILLISECONDS FACT...: every fact holds all along that time (for
# what must not come, given the time it would take); the state is logged.
holds_for() {
  ask_state "expected for $1 ms: ${*:2}" stays "$@"
}

# ask_state WHAT ACTION ARGS...: the driver's state check; its state is kept
# in $state, or the suite fails saying WHAT.
ask_state() {
  local what=$1 result status
  shift
  result=$(drv "$@") || {
    status=$?
    printf '%s\n' "$result" | sed 's/^/  | /' >&2
    fail "$what (the driver ended with status $status)"
  }
  state=$result
}

# A fact from the last expect: fact main-rect.
fact() {
  sed -n "s/^$1 //p" <<<"$state" | head -n1
}

# The NAME-th number of a rectangle fact "L T R B": rect_part active-client 0.
rect_part() {
  local values
  read -r -a values <<<"$(fact "$1")"
  printf '%s' "${values[$2]}"
}

# ---- What the screen shows ----

# wait_differs NAME [X Y]: the screen there no longer shows NAME.
wait_differs() {
  local name=$1 end=$((SECONDS + 20)) changed
  while :; do
    changed=$(region_change "$@")
    [ "$changed" != 0 ] && return 0
    [ $SECONDS -ge $end ] && fail "the screen at $name's place did not change"
    sleep 0.1
  done
}

# steady NAME X Y W H SECONDS: the region does not change for that long
# (read again and again: nothing in it blinks, such as a caret).
steady() {
  local name=$1 end changed
  grab "$@"
  end=$((SECONDS + $6))
  while [ $SECONDS -lt "$end" ]; do
    changed=$(region_change "$name")
    if [ "$changed" != 0 ]; then
      cp "$regions/now.png" "$regions/$name.seen.png"
      fail "the screen at $name's place changed by itself in $changed pixels (see $regions/$name.seen.png)"
    fi
  done
}

# Viewable top-level X windows that overlap L T R B (a closed menu or dialog
# that is still mapped), besides the main window's.
shown_over() {
  local l=$1 t=$2 r=$3 b=$4 id x y w h rest
  "$xshown" | while read -r id x y w h rest; do
    [ $((x)) -lt "$r" ] && [ $((x + w)) -gt "$l" ] && [ $((y)) -lt "$b" ] && [ $((y + h)) -gt "$t" ] || continue
    # The main window (or its frame) covers the whole screen.
    [ "$w" -ge 1200 ] && continue
    printf '%s %s %s %s %s\n' "$id" "$x" "$y" "$w" "$h"
  done
}

# wait_unmapped L T R B: no window of a closed menu or dialog is left on the
# screen there.
wait_unmapped() {
  local end=$((SECONDS + 20)) left
  while :; do
    left=$(shown_over "$@")
    [ -z "$left" ] && return 0
    [ $SECONDS -ge $end ] && fail "a window is still shown over $*: $left"
    sleep 0.1
  done
}
