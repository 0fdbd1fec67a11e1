#!/usr/bin/env bash
# The bars under a real mouse and across restarts: the real Quillet.exe under
# Wine, in a fresh prefix on a display of its own, the pointer moved and the
# button pressed through XTest (xdotool), as a user's hand does. Toolbars are
# dragged by their grippers to each side, into a row of their own and into
# an existing row, floated and docked back; then a layout is made, the
# program exits and starts again, and every bar must be where it was, and so
# must the main window.
# Usage: docking.sh BUILD_DIR RUN_DIR [WIDTHxHEIGHT] [openbox|first]
#   openbox: a window manager manages the windows (else none runs);
#   first: only the first start and a restart, where the menu bar must be
#   the top row (the default layouts are made for 800, 1024 and wider).
# RUN_DIR is emptied first; it keeps the log, the program's output and, on
# failure, a screenshot.
set -u
build=$(cd "$1" && pwd)
mkdir -p "$2"
run=$(cd "$2" && pwd)
screen=${3:-1280x1024}
wm=${4:-}
src=$(cd "$(dirname "$0")/../.." && pwd)

if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  . "$src/scripts/e2e-session.sh"
  own_session "$build" "$run" "${screen}x24" bash "$0" "$build" "$run" "$screen" "$wm"
  exit
fi

. "$src/app/e2e/drive.sh"
log=$run/docking.log
out=$run/quillet.out
: >"$out"
probe=$build/e2e/quillet_bars_probe.exe
width=${screen%x*}

menu_id=59398
main_id=59952
tree_id=59953
format_id=59954
gallery_id=5971

if [ "$wm" = openbox ]; then
  # Wine lets a window manager place and decorate its windows, as on a desktop.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d Y /f >/dev/null 2>&1 </dev/null
  openbox --sm-disable >"$run/openbox.log" 2>&1 </dev/null &
  wm_job=$!
  trap 'kill $wm_job 2>/dev/null' EXIT
  say "openbox manages the windows"
fi

# The probe's lines, once: "main ZOOMED L T R B" and "bar ID PLACE VISIBLE L T R B".
bars() { "$wine" "$probe" 2>>"$log" </dev/null | tr -d '\r'; }
bar_line() { bars | awk -v id="$1" '$1 == "bar" && $2 == id { print; exit }'; }

# wait_bars DESCRIPTION AWK-CONDITION: polls the probe until the awk program,
# run over its lines with the bars' fields, prints "yes" (20 s at most).
wait_bars() {
  local what=$1 cond=$2 i
  last_what=$what last_cond=$cond
  for ((i = 0; i < 100; i++)); do
    if [ "$(bars | awk "$cond")" = yes ]; then
      say "ok: $what"
      return 0
    fi
    sleep 0.2
  done
  say "the bars now:"
  bars | sed 's/^/  | /' | tee -a "$log" >&2
  fail "$what"
}

# The point a user takes a bar by: its gripper, at the start of the bar.
grip_point() {
  bar_line "$1" | awk '{ l = $5; t = $6; r = $7; b = $8
    if (r - l >= b - t) print l + 4, int((t + b) / 2); else print int((l + r) / 2), t + 4 }'
}

# pointer_drag FROM_X FROM_Y TO_X TO_Y: the left button pressed at one
# point and the pointer moved to the other in steps, as a hand moves it; the
# button stays down. A toolbar is dragged live and docks once held still at a
# side (the hold is counted by the program's timer): the caller waits for
# the bars to show the drop with the button held, then lets go (let_go). A
# pane is dragged as an outline and goes where the button is let go
# (release): the press, the moves and the release reach the program in
# their order.
pointer_drag() {
  local fx=$1 fy=$2 x=$3 y=$4 i steps=12
  xdotool mousemove "$fx" "$fy" sleep 0.2 mousedown 1 sleep 0.1
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $((fx + (x - fx) * i / steps)) $((fy + (y - fy) * i / steps)) sleep 0.05
  done
}

release() { xdotool mouseup 1; }

# let_go: the button held since the drag is let go; what the last wait for
# the bars found with it held must still be so.
let_go() {
  release
  wait_bars "$last_what, after the button's release" "$last_cond"
}

# drag ID X Y: takes the bar by its gripper and drops it at X Y.
drag() {
  local id=$1 x=$2 y=$3 from fx fy
  from=$(grip_point "$id")
  [ -n "$from" ] || fail "bar $id is not shown"
  read -r fx fy <<<"$from"
  say "drag bar $id from $fx,$fy to $x,$y"
  pointer_drag "$fx" "$fy" "$x" "$y"
}

# drag_frame X Y FROM_X FROM_Y: a floating frame (or a pane) taken by its
# caption at FROM and dropped at X Y.
drag_frame() {
  say "drag by the caption from $3,$4 to $1,$2"
  pointer_drag "$3" "$4" "$1" "$2"
}

# A start as a user's: New Document at the start-up dialog, and the new
# report saved at once, so that Exit asks nothing.
starts=0
start_report() {
  starts=$((starts + 1))
  start_app
  startup_new >/dev/null || exit 1
  act save-as "$(winpath "$run/report$starts.kvd")" >/dev/null || exit 1
}

say "1. first start at ${screen}: the start-up dialog closed"
start_report
# The main window's rectangle: the sides are dragged to near its edges.
read -r _ zoomed ml mt mr mb <<<"$(bars | awk '$1 == "main"')"
say "main window: zoomed $zoomed, $ml,$mt - $mr,$mb"
wait_bars "the menu bar is the top row, above every toolbar" '
  $1 == "bar" && $3 == "top" { top[$2] = $6 }
  END { ok = ('"$menu_id"' in top)
        for (id in top) if (id != '"$menu_id"' && top[id] <= top['"$menu_id"']) ok = 0
        print (ok && ('"$main_id"' in top) && ('"$tree_id"' in top) && ('"$format_id"' in top)) ? "yes" : "no" }'

pics=$run/pictures
make_pictures "$pics"
say "1b. exit and start again: the menu bar is still the top row"
act exit
wait_app 30 || fail "the program did not end after Exit"
# The gallery's folder chooser opens on the folder added last (set after the
# first start, which imports the default settings afresh).
"$wine" reg add 'HKCU\Software\Quorvan\Tessaform Quillet' /v AddFolderPath /t REG_SZ /d "$(winpath "$pics")" /f \
  >/dev/null 2>&1 </dev/null || fail "could not set the gallery folder"
start_report
wait_bars "the menu bar is the top row after a restart" '
  $1 == "bar" && $3 == "top" { top[$2] = $6 }
  END { ok = ('"$menu_id"' in top)
        for (id in top) if (id != '"$menu_id"' && top[id] <= top['"$menu_id"']) ok = 0
        print ok ? "yes" : "no" }'

if [ "$wm" = first ]; then
  say "passed in $((SECONDS - started)) s"
  act exit
  wait_app 30 || fail "the program did not end after Exit"
  exit 0
fi

# Each toolbar of the top rows, dragged by a real mouse.

say "2. Format Text to the left side"
drag $format_id $((ml + 4)) $(((mt + mb) / 2))
wait_bars "Format Text docked at the left" '$1 == "bar" && $2 == '"$format_id"' { print ($3 == "left" && $4 == 1) ? "yes" : "no" }'
let_go

say "3. Format Text to the right side"
drag $format_id $((mr - 4)) $(((mt + mb) / 2))
wait_bars "Format Text docked at the right" '$1 == "bar" && $2 == '"$format_id"' { print ($3 == "right" && $4 == 1) ? "yes" : "no" }'
let_go

say "4. Format Text to the bottom edge"
# The bottom dock bar lies below the status bar, at the window's bottom:
# the pointer goes as far down as the screen lets it.
height=${screen#*x}
bottom=$((mb - 4 < height - 1 ? mb - 4 : height - 1))
drag $format_id $(((ml + mr) / 2)) $bottom
wait_bars "Format Text docked at the bottom" '$1 == "bar" && $2 == '"$format_id"' { print ($3 == "bottom" && $4 == 1) ? "yes" : "no" }'
let_go

say "5. Format Text floated over the middle of the window"
drag $format_id $(((ml + mr) / 2)) $(((mt + mb) / 2))
wait_bars "Format Text floats" '$1 == "bar" && $2 == '"$format_id"' { print ($3 == "float") ? "yes" : "no" }'
let_go

say "6. Edit Tree into a row of its own below the toolbars"
read -r _ _ _ _ tl tt tr tb <<<"$(bar_line $tree_id)"
read -r _ _ _ _ al at ar ab <<<"$(bar_line $main_id)"
rows_bottom=$(bars | awk '$1 == "bar" && $3 == "top" && $8 > m { m = $8 } END { print m }')
drag $tree_id $((tl + 40)) $((rows_bottom + 10))
wait_bars "Edit Tree in a top row of its own" '
  $1 == "bar" && $3 == "top" { top[$2] = $6 }
  END { ok = ('"$tree_id"' in top)
        for (id in top) if (id != '"$tree_id"' && top[id] == top['"$tree_id"']) ok = 0
        print ok ? "yes" : "no" }'
let_go

say "7. the floating Format Text into the row of the Edit Tree toolbar"
read -r _ _ _ _ tl tt tr tb <<<"$(bar_line $tree_id)"
# Taken by its frame's caption: the frame is the floating bar's gripper.
read -r _ _ _ _ fl ft fr fb <<<"$(bar_line $format_id)"
drag_frame $((tr + 30)) $(((tt + tb) / 2)) $((fl + 10)) $((ft - 8))
wait_bars "Format Text docked in the row of Edit Tree" '
  $1 == "bar" && $2 == '"$format_id"' { f = $3; ft = $6 }
  $1 == "bar" && $2 == '"$tree_id"' { t = $6 }
  END { print (f == "top" && ft == t) ? "yes" : "no" }'
let_go

say "8. back: Edit Tree into the row of the Main toolbar"
read -r _ _ _ _ al at ar ab <<<"$(bar_line $main_id)"
drag $tree_id $((ar + 20)) $(((at + ab) / 2))
wait_bars "Edit Tree back beside Main" '
  $1 == "bar" && $2 == '"$tree_id"' { t = $6; tl = $5 }
  $1 == "bar" && $2 == '"$main_id"' { m = $6; mr = $7 }
  END { print (t == m && tl >= mr) ? "yes" : "no" }'
let_go

# ---- the layout across restarts ----
status_id=59393

# The bars and the main window, one line each, in a fixed order.
snapshot() { bars | sort; }

# restart: File > Exit, a new start, New Document at the start-up dialog.
restart() {
  act exit
  wait_app 30 || fail "the program did not end after Exit"
  start_report
}

# compare BEFORE: every line of the snapshot taken before the restart (the
# main window and each bar: place, visibility, rectangle) comes back as it
# was, to the pixel.
compare() {
  local before=$1 after i
  for ((i = 0; i < 100; i++)); do
    after=$(snapshot)
    [ "$after" = "$before" ] && break
    sleep 0.2
  done
  if [ "$after" != "$before" ]; then
    say "before the restart:"; printf '%s\n' "$before" | sed 's/^/  | /' | tee -a "$log" >&2
    say "after it:"; printf '%s\n' "$after" | sed 's/^/  | /' | tee -a "$log" >&2
    fail "the layout did not come back as it was"
  fi
  say "ok: every bar and the main window came back as they were"
}

# The bars' context menu, opened with the right button on a bar, runs the
# item of its access key.
context_key() {
  local id=$1 key=$2 x y
  read -r x y <<<"$(grip_point "$id")"
  xdotool mousemove "$x" "$y" sleep 0.2 click 3
  act expect popups=1 >/dev/null || exit 1
  xdotool key "$key"
}

say "9. a layout for the restart: Format Text at the left, Main in a row of its own, Edit Tree floating"
drag $format_id $((ml + 4)) $(((mt + mb) / 2))
wait_bars "Format Text docked at the left" '$1 == "bar" && $2 == '"$format_id"' { print ($3 == "left" && $4 == 1) ? "yes" : "no" }'
let_go
rows_bottom=$(bars | awk '$1 == "bar" && $3 == "top" && $8 > m { m = $8 } END { print m }')
read -r _ _ _ _ al at ar ab <<<"$(bar_line $main_id)"
drag $main_id $((al + 40)) $((rows_bottom + 10))
wait_bars "Main in a top row of its own" '
  $1 == "bar" && $3 == "top" { top[$2] = $6 }
  END { ok = ('"$main_id"' in top)
        for (id in top) if (id != '"$main_id"' && top[id] == top['"$main_id"']) ok = 0
        print ok ? "yes" : "no" }'
let_go
drag $tree_id $(((ml + mr) / 2)) $(((mt + mb) / 2))
wait_bars "Edit Tree floats" '$1 == "bar" && $2 == '"$tree_id"' { print ($3 == "float") ? "yes" : "no" }'
let_go

say "10. the status bar hidden from the bars' context menu, a gallery folder, the gallery docked at the bottom"
context_key $main_id s
wait_bars "the status bar is hidden" '$1 == "bar" && $2 == '"$status_id"' { print ($4 == 0) ? "yes" : "no" }'
# The folder's parent changed since it was last read, as a folder a picture
# was just copied into beside it: the chooser still opens on the folder.
: >"$(dirname "$pics")/copied.jpg"
touch -a -d '1 hour ago' "$(dirname "$pics")"
chosen=$(act add-gallery-folder "$(winpath "$pics")") || exit 1
printf '%s\n' "$chosen" | sed 's/^/  | /' >>"$log"
grep -qx "the folder chooser opened on \"$(basename "$pics")\"" <<<"$chosen" ||
  fail "the folder chooser did not open on the folder added last: $chosen"
wait_bars "the gallery is shown" '$1 == "bar" && $2 == '"$gallery_id"' { print ($4 == 1) ? "yes" : "no" }'
read -r _ _ gplace _ gl gt gr gb <<<"$(bar_line $gallery_id)"
say "the gallery: $gplace $gl,$gt - $gr,$gb"
if [ "$gplace" != bottom ]; then
  # Taken by its caption and dropped at the bottom edge of the window.
  drag_frame $(((ml + mr) / 2)) $((mb - 12)) $((gl + 30)) $((gt + 8))
  release
fi
wait_bars "the gallery docked along the bottom" '$1 == "bar" && $2 == '"$gallery_id"' {
  print ($3 == "frame" && $4 == 1 && $7 - $5 > '"$(( (mr - ml) / 2 ))"') ? "yes" : "no" }'

say "11. exit and start again: maximised, every bar where it was"
before=$(snapshot)
printf '%s\n' "$before" | sed 's/^/  | /' >>"$log"
grep -q '^main 1 ' <<<"$before" || fail "the main window is not maximised before the restart"
restart
compare "$before"

say "12. a normal window, Edit Tree hidden from the context menu; exit and start again"
act restore >/dev/null || exit 1
context_key $format_id e
wait_bars "Edit Tree is hidden" '$1 == "bar" && $2 == '"$tree_id"' { print ($4 == 0 || $3 == "float-hidden") ? "yes" : "no" }'
before=$(snapshot)
printf '%s\n' "$before" | sed 's/^/  | /' >>"$log"
grep -q '^main 0 ' <<<"$before" || fail "the main window is still maximised"
restart
compare "$before"

# ---- a floating toolbar stays in sight ----
# Without a window manager Wine raises the main window over the windows it
# owns whenever a pane of it takes the keys (app/e2e/probes/OwnedFrameStacking.cpp);
# the floating bar must show all the same: the screen at its New and Open
# buttons (always enabled) keeps showing them.
. "$src/scripts/x-eyes.sh"
regions=$run/regions
mkdir -p "$regions"
say "13. Main floated: in sight when a pane takes the keys, across a restart and after the Add Folder dialog"
read -r _ _ ml mt mr mb <<<"$(bars | awk '$1 == "main"')"
drag $main_id $(((ml + mr) / 2)) $(((mt + mb) / 2))
wait_bars "Main floats" '$1 == "bar" && $2 == '"$main_id"' { print ($3 == "float" && $4 == 1) ? "yes" : "no" }'
let_go
read -r _ _ _ _ fl ft fr fb <<<"$(bar_line $main_id)"
# The pointer goes to the report's outline, off the bar, and rests there.
read -r tl tt tr tb <<<"$(drv state | sed -n 's/^tree //p')"
[ -n "$tb" ] || fail "the report's outline is not shown"
xdotool mousemove $((tl + 30)) $((tt + 10))
at_rest main-buttons "$fl" "$ft" 48 $((fb - ft))
xdotool click 1
wait_same main-buttons
say "ok: the floating bar shows after the outline took the keys"
restart
wait_bars "Main floats where it was" '$1 == "bar" && $2 == '"$main_id"' {
  print ($3 == "float" && $4 == 1 && $5 == '"$fl"' && $6 == '"$ft"') ? "yes" : "no" }'
xdotool mousemove $((tl + 30)) $((tt + 10))
wait_same main-buttons
say "ok: the floating bar shows after the restart"
make_pictures "$run/pictures2"
act add-gallery-folder "$(winpath "$run/pictures2")" >/dev/null || exit 1
wait_same main-buttons
say "ok: the floating bar shows after the Add Folder dialog"

say "passed in $((SECONDS - started)) s"
act exit
wait_app 30 || fail "the program did not end after Exit"
