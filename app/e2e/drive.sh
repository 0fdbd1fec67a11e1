# Shared by the end-to-end scenario and the README's screenshots: the driver,
# the program's start and end, the pictures and the report a user builds.
# Sourced with $src (the source tree), $build and $run set, inside
# with-test-env.sh (a display and a Wine session of the scenario's own).

. "$src/scripts/wine-env.sh"
driver=$build/e2e/quillet_e2e_driver.exe
app=$build/app/Quillet.exe
log=${log:-$run/drive.log}
out=${out:-$run/quillet.out}
started=$SECONDS

# Progress goes to stderr, so that a step's output captured by $(...) is only
# the driver's answer.
say() { echo "[$((SECONDS - started))s] $*" | tee -a "$log" >&2; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }

shot_screen() {
  import -display "$DISPLAY" -window root "$run/$1.png" 2>/dev/null && say "screenshot: $run/$1.png"
}

fail() {
  say "FAILED: $*"
  shot_screen failure
  # Where the keys would have gone: the X server's focus and the manager's
  # active window, beside what the program says of its foreground.
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) &&
    say "X focus: $focus $(xprop -id "$focus" WM_NAME WM_CLASS 2>/dev/null | tr '\n' ' ')"
  say "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null)"
  say "the program's output: $out"
  tail -n 20 "$out" 2>/dev/null | sed 's/^/  | /' >&2
  exit 1
}

# One action of the driver; its output (without carriage returns) on stdout.
drv() {
  local result status
  result=$("$wine" "$driver" "$@" 2>&1 </dev/null)
  status=$?
  # The driver says why whenever it fails: nothing said is worth telling.
  if [ "$status" != 0 ] && [ -z "$result" ]; then
    result="drv: the driver exited $status and said nothing"
  fi
  result=${result//$'\r'/}
  printf '%s\n' "$result" >>"$log"
  printf '%s' "$result"
  return $status
}

# A driver action that must succeed; inside $(...) its failure ends only
# the subshell, so such a caller adds "|| exit 1".
act() {
  local result
  result=$(drv "$@") || fail "driver ${*:1:3}: $result"
  [ -n "$result" ] && printf '%s\n' "$result"
  return 0
}

# The X window that has the window system's focus (decimal), or nothing.
x_focus() { xdotool getwindowfocus 2>/dev/null; }

# x_focus_on XID WHAT: waits (20 s at most) for the focus to reach that X
# window, as a person waits for a window to turn active before typing.
x_focus_on() {
  local deadline=$((SECONDS + 20))
  until [ "$(x_focus)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$2 did not get the focus of the window system"
    sleep 0.05
  done
}

# Under a window manager the focus is the manager's to give; without one,
# Wine sets it itself and takes keys for its focused window whatever X
# window has them.
managed_display() { [ "${QUILLET_NO_WM:-1}" != 1 ]; }

# x_focus_in_program: under a window manager, waits (20 s at most) for the
# focus to be on a window of a Wine program (Wine names a window's class
# after its program), not left with the manager: keys typed then would go
# nowhere.
x_focus_in_program() {
  managed_display || return 0
  local deadline=$((SECONDS + 20)) focus
  while :; do
    focus=$(x_focus)
    [ -n "$focus" ] && xprop -id "$focus" WM_CLASS 2>/dev/null | grep -q '\.exe"' && return 0
    [ $SECONDS -lt $deadline ] || fail "the window system's focus is not on the program (X window ${focus:-none})"
    sleep 0.05
  done
}

# New Document in the start-up dialog, answered once the dialog has the
# focus (under a window manager): a dialog closed before the window manager gave it the focus leaves
# the focus with the manager, and nothing the main window is given later
# brings it back.
startup_new() {
  local xid
  if managed_display; then
    xid=$(drv startup-dialog) || fail "driver startup-dialog: $xid"
    x_focus_on "$xid" "the start-up dialog"
  fi
  act startup-new
}

start_app() {
  "$wine" "$app" "$@" </dev/null >>"$out" 2>&1 &
  app_job=$!
}

# Milliseconds since 1970, as the driver's "held-at" gives them.
now_ms() { date +%s%3N; }

# The image cache files a start of the program leaves when it is killed
# rather than closed: the benches remove them before each start.
leftovers() { rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Local/ImagesCache/_QZ_Files_*; }

# Waits for the program's Wine process to end, up to $1 seconds.
wait_app() {
  local limit=$1 i
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$app_job" 2>/dev/null || { wait "$app_job"; return $?; }
    sleep 0.1
  done
  return 124
}

# Waits up to LIMIT seconds for the program to end by itself; fails unless
# it ended with exit status 0. Usage: expect_end LIMIT WHAT
expect_end() {
  local status
  wait_app "$1"
  status=$?
  [ $status = 124 ] && fail "$2 did not end"
  [ $status = 0 ] || fail "$2 ended with exit status $status"
}

# Three pictures, JPEG and PNG, drawn by ImageMagick.
make_pictures() {
  mkdir -p "$1"
  /usr/bin/convert -size 320x240 gradient:'#c03020-#f0d040' "$1/sunrise.jpg" &&
    /usr/bin/convert -size 240x320 plasma:fractal -seed 7 "$1/garden.png" &&
    /usr/bin/convert -size 400x300 xc:'#2050a0' -fill '#f0f0f0' -draw 'circle 200,150 200,60' "$1/harbour.jpg" ||
    fail "ImageMagick could not make the pictures"
}

note_text="We walked through the market in the morning sunshine"

# What a user does in a new report: three sections pasted as text, a
# subsection typed in, three picture files through Add Image, a pasted picture
# and a note with its last word bold.
build_report() {
  local title
  for title in "Arrival" "The Old Town" "Departure"; do
    act paste-section "$title" >&2
  done
  act add-subsection "Market Square" >&2
  act add-images "$(winpath "$1")" sunrise.jpg garden.png harbour.jpg >&2
  act paste-dib >&2
  act note "$note_text" >&2
}
