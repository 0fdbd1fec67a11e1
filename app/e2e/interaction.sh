#!/usr/bin/env bash
# The program under a user's real input: Quillet.exe under Wine on an Xvfb
# display of 1280 x 800 of its own, driven through XTest (xdotool) with the
# pointer moved in small steps and keys pressed by keysym, once under openbox
# and once without a window manager. Each step checks what a user sees (the
# screen, region by region; which windows are shown) and what the program
# exposes (its window tree, titles, focus, scroll bars, through the driver's
# "expect").
# Usage: interaction.sh BUILD_DIR RUN_DIR openbox|bare
# RUN_DIR is emptied first; it keeps the log, the program's output, the
# regions compared and, on failure, a screenshot.
set -u
build=$(cd "$1" && pwd)
mkdir -p "$2"
run=$(cd "$2" && pwd)
wm=$3
src=$(cd "$(dirname "$0")/../.." && pwd)

if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  . "$src/scripts/e2e-session.sh"
  # The suite's screen readers, built for the machine.
  host_tool "$build" x-shown -lX11 || exit 1
  host_tool "$build" x-frames -lX11 -lXdamage -lXfixes -lXtst || exit 1
  own_setup_session "$build" "$run" "$wm" 1280x800x24 bash "$0" "$build" "$run" "$wm"
  exit
fi

. "$src/app/e2e/drive.sh"
log=$run/interaction.log
out=$run/quillet.out
: >"$out"
. "$src/app/e2e/input.sh"
say "set-up: $wm on $DISPLAY"

# ---- Menu geometry, learnt from the menus themselves ----

# Row I (from 0, before the menu's first separator) of a menu whose window
# is L T R B: its centre.
row_y() { echo $(($2 + 14 + 22 * $1)); }

# The menu bar's title for Alt+LETTER: opens it from the keyboard, reads
# where its menu drops (the title's left edge, just above it) and closes it
# with Escape twice. Sets title_x, title_y and menu_rect.
learn_title() {
  keys "alt+$1"
  expect popups=1
  menu_rect=$(fact popup-0)
  local l t
  read -r l t _ _ <<<"$menu_rect"
  title_x=$((l + 16))
  title_y=$((t - 10))
  keys Escape Escape
  expect popups=0 'focus!~ZYSToolBar'
}

# View opened by a click on its title and its Toolbars sub-menu by resting on
# the item, as a hand goes (menu_rect: the View menu's rectangle).
open_toolbars_by_mouse() {
  learn_title v
  local vx=$title_x vy=$title_y pl pt
  read -r pl pt _ _ <<<"$menu_rect"
  click_at "$vx" "$vy"
  expect popups=1
  move_to "$vx" "$(row_y 0 "$pt")"
  move_to $((pl + 50)) "$(row_y 0 "$pt")"
  expect popups=2
}

# ---- Cases ----

case_first_start() {
  say "case: the first start, the main window on the screen"
  start_app
  startup_new >&2
  expect active=Report1 active-zoomed=1 main-on-screen=1 foreground=main splash=0
  # A bare display has no window manager to put a maximised window in its
  # place: the program's own placement must leave its edges on the screen.
  local bottom
  bottom=$(rect_part main-client 3)
  [ "$bottom" -le 800 ] || fail "the main window's client reaches y=$bottom, below the screen"
}

# The note window has the keys; a menu opened with Alt+V takes Down, Up,
# Right and Return from it: neither the note's caret nor the tree moves.
case_menu_keys() {
  say "case: menus by keys while the note window has the focus"
  expect active=Report1
  local cl ct
  cl=$(rect_part active-client 0)
  ct=$(rect_part active-client 1)
  click_at $((cl + 700)) $((ct + 80))
  expect focus=QVTextPanelWindow tree-selection=Report
  local menubar
  menubar=$(fact menubar)
  read -r mbl mbt mbr mbb <<<"$menubar"
  grab menubar "$mbl" "$mbt" $((mbr - mbl)) $((mbb - mbt))
  keys alt+v
  expect popups=1
  # The first item (Toolbars) is selected: Right opens its sub-menu.
  keys Right
  expect popups=2
  keys Down Return
  expect popups=0 'bars!~|Edit Tree Toolbar|' focus=QVTextPanelWindow tree-selection=Report
  # The bar lost a row: its titles shown as before, no title left boxed.
  read -r mbl mbt _ _ <<<"$(fact menubar)"
  wait_same menubar "$mbl" "$mbt"
  keys alt+v Right Down Return
  expect popups=0 'bars~|Edit Tree Toolbar|' focus=QVTextPanelWindow tree-selection=Report
  read -r mbl mbt _ _ <<<"$(fact menubar)"
  wait_same menubar "$mbl" "$mbt"
  # Escape closes a menu and leaves the screen as it was (the tree has the
  # keys: no caret blinks in the regions compared).
  click_at $((cl + 100)) $((ct + 300))
  expect focus=SysTreeView32 tree-selection=Report
  learn_title f
  read -r pl pt pr pb <<<"$menu_rect"
  grab under-file "$pl" "$pt" $((pr - pl)) $((pb - pt))
  keys alt+f
  expect popups=1
  wait_differs under-file
  # The first Escape closes the menu and leaves its title selected, the
  # second gives the keys back to the tree.
  keys Escape
  expect popups=0 'focus~ZYSToolBar'
  keys Escape
  expect popups=0 focus=SysTreeView32
  wait_same under-file
  wait_unmapped "$pl" "$pt" "$pr" "$pb"
}

# Menus by the mouse: a title clicked, a sub-menu opened by hovering and by a
# click on its item, commands chosen with quick and with held clicks; every
# closed menu gone from the screen.
case_menu_mouse() {
  say "case: menus and sub-menus by the mouse"
  learn_title v
  local vx=$title_x vy=$title_y
  read -r pl pt pr pb <<<"$menu_rect"
  grab under-view "$pl" "$pt" $((pr - pl)) $((pb - pt))
  click_at "$vx" "$vy"
  expect popups=1
  # Straight down into the menu, then onto Toolbars: hovering opens it.
  move_to "$vx" "$(row_y 0 "$pt")"
  move_to $((pl + 50)) "$(row_y 0 "$pt")"
  expect popups=2
  # A click on the item keeps its sub-menu open.
  click_at $((pl + 50)) "$(row_y 0 "$pt")"
  expect popups=2
  local sub sl st
  sub=$(fact popup-0)
  read -r sl st _ _ <<<"$sub"
  # Across into the sub-menu, a quick click on Format Text.
  move_to $((sl + 40)) "$(row_y 0 "$st")"
  click_at $((sl + 40)) "$(row_y 2 "$st")" 0.015
  expect popups=0 'bars!~|Format Text Toolbar|'
  wait_unmapped "$pl" "$pt" "$pr" "$pb"
  # Again with a held click: the toolbar comes back. The bar moved up a row.
  open_toolbars_by_mouse
  read -r pl pt pr pb <<<"$menu_rect"
  sub=$(fact popup-0)
  read -r sl st _ _ <<<"$sub"
  move_to $((sl + 40)) "$(row_y 0 "$st")"
  click_at $((sl + 40)) "$(row_y 2 "$st")" 0.15
  expect popups=0 'bars~|Format Text Toolbar|'
  wait_unmapped "$pl" "$pt" "$pr" "$pb"
  learn_title v
  vx=$title_x vy=$title_y
  read -r pl pt pr pb <<<"$menu_rect"
  wait_same under-view
  # A quick click on a first-level item: Status Bar off and on.
  click_at "$vx" "$vy"
  expect popups=1
  move_to "$vx" "$(row_y 1 "$pt")"
  click_at "$vx" "$(row_y 1 "$pt")" 0.015
  expect popups=0 status-bar=0
  wait_unmapped "$pl" "$pt" "$pr" "$pb"
  keys alt+v Down Return
  expect popups=0 status-bar=1
}

# The pointer in one jump (one motion event, as a tablet, a remote desktop or
# a quick hand gives) onto an item, then a click with no move between: the
# item takes the click all the same. View > Toolbars opens its sub-menu and
# keeps it open, highlighted; a jump into the sub-menu and a click runs
# Format Text. Edit > Edit Tree > Add Section, reached by large jumps, adds a
# section.
jump_to() {
  xdotool mousemove "$1" "$2"
}
click_here() {
  xdotool mousedown 1 sleep 0.06 mouseup 1
}
case_menu_jump() {
  say "case: menu items reached in one jump take their click"
  expect 'active!=-' popups=0 'bars~|Format Text Toolbar|'
  learn_title v
  local vx=$title_x vy=$title_y pl pt pr pb
  read -r pl pt pr pb <<<"$menu_rect"
  click_at "$vx" "$vy"
  expect popups=1
  local row
  row=$(row_y 0 "$pt")
  grab toolbars-row "$pl" $((row - 10)) $((pr - pl - 10)) 20
  jump_to $((pl + 50)) "$row"
  click_here
  expect popups=2
  # Open, and its item highlighted, for longer than the menus' closing delay.
  holds_for 1500 popups=2
  wait_differs toolbars-row
  local sl st
  read -r sl st _ _ <<<"$(fact popup-0)"
  jump_to $((sl + 40)) "$(row_y 2 "$st")"
  click_here
  expect popups=0 'bars!~|Format Text Toolbar|'
  wait_unmapped "$pl" "$pt" "$pr" "$pb"
  keys alt+v Right Down Down Return
  expect popups=0 'bars~|Format Text Toolbar|'

  # Edit Tree's place, from its sub-menu opened by keys.
  learn_title e
  local ex=$title_x ey=$title_y el et er eb
  read -r el et er eb <<<"$menu_rect"
  keys alt+e t
  expect popups=2
  local tree_top sections
  tree_top=$(fact popup-0 | cut -d' ' -f2)
  keys Escape Escape Escape
  expect popups=0 'focus!~ZYSToolBar'
  sections=$(fact sections)
  click_at "$ex" "$ey"
  expect popups=1
  local tree_y=$((tree_top + 13))
  jump_to $((el + 30)) $((ey + 40))
  jump_to $((el + 60)) "$tree_y"
  expect popups=2
  read -r sl st _ _ <<<"$(fact popup-0)"
  jump_to $((sl + 50)) "$(row_y 0 "$st")"
  click_here
  expect popups=0 sections=$((sections + 1))
  wait_unmapped "$el" "$et" "$er" "$eb"
  keys Escape
  expect popups=0
}

# The documents' windows: a new report while one is maximised, Ctrl+Tab and
# the Window menu, Tile and a new report while tiled, Cascade, maximise;
# each time the active report is the one drawn, and only it shows a caret.
case_documents() {
  say "case: documents: new, switch, tile, cascade, maximise"
  expect active=Report1 active-zoomed=1
  local cl ct
  cl=$(rect_part active-client 0)
  ct=$(rect_part active-client 1)
  # An empty report's note as the screen shows it (the tree has the keys).
  click_at $((cl + 100)) $((ct + 300))
  expect focus=SysTreeView32
  grab fresh-note $((cl + 206)) $((ct + 46)) 260 40
  # The maximised report's icon at the left end of the menu bar.
  local mbl mbt mbb
  read -r mbl mbt _ mbb <<<"$(fact menubar)"
  grab child-icon "$mbl" "$mbt" 26 $((mbb - mbt))
  click_at $((cl + 700)) $((ct + 80))
  expect focus=QVTextPanelWindow
  xdotool type --delay 50 "First report"
  wait_differs fresh-note
  keys ctrl+n
  expect active=Report2 child-count=2 active-zoomed=1 shown-at-center=Report2 'main-title~Report2'
  wait_same fresh-note
  keys ctrl+Tab
  expect active=Report1 shown-at-center=Report1 'main-title~Report1'
  wait_differs fresh-note
  keys ctrl+Tab
  expect active=Report2 shown-at-center=Report2
  wait_same fresh-note
  # The Window menu lists the reports: its digit switches.
  keys alt+w 1
  expect popups=0 active=Report1 shown-at-center=Report1
  wait_differs fresh-note
  # Window > Tile by the mouse.
  learn_title w
  local wx=$title_x wy=$title_y wt
  read -r _ wt _ _ <<<"$menu_rect"
  click_at "$wx" "$wy"
  expect popups=1
  move_to "$wx" "$(row_y 2 "$wt")"
  click_at "$wx" "$(row_y 2 "$wt")"
  expect popups=0 active=Report1 active-zoomed=0 'main-title~Report1' child-count=2
  # Only the report with the keys shows a caret: Report1's note has it;
  # once Report2 has the keys, Report1's note stays still (a caret blinks).
  local c1l c1t
  read -r c1l c1t _ _ <<<"$(fact active-client)"
  click_at $((c1l + 700)) $((c1t + 60))
  expect focus=QVTextPanelWindow focus-doc=Report1
  keys ctrl+Tab
  expect active=Report2 focus-doc=Report2
  steady r1-note $((c1l + 206)) $((c1t + 40)) 300 40 2
  keys ctrl+Tab
  expect active=Report1 focus-doc=Report1
  # A new report while tiled (it opens maximised, as every new report does)
  # is drawn in its window.
  keys ctrl+n
  expect active=Report3 child-count=3 shown-at-center=Report3 'main-title~Report3'
  cl=$(rect_part active-client 0)
  ct=$(rect_part active-client 1)
  wait_same fresh-note $((cl + 206)) $((ct + 46))
  # Window > Cascade by keys, then the active report maximised by a double
  # click on its caption.
  keys alt+w c
  expect popups=0 active=Report3 active-zoomed=0
  local al at ar
  read -r al at ar _ <<<"$(fact active-rect)"
  double_click_at $(((al + ar) / 2)) $((at + 10))
  expect active=Report3 active-zoomed=1 shown-at-center=Report3 'main-title~Report3'
  read -r mbl mbt _ _ <<<"$(fact menubar)"
  wait_same child-icon "$mbl" "$mbt"
  cl=$(rect_part active-client 0)
  ct=$(rect_part active-client 1)
  wait_same fresh-note $((cl + 206)) $((ct + 46))
}

# file_dialog TITLE PATH: the file dialog TITLE shown, its name box with
# the keys and filled as it opens (Save As offers the report's name), PATH
# typed over it and Return pressed. Sets dialog_rect (L T R B).
file_dialog() {
  expect popups=0 "windows=$1" focus=Edit
  [ "$1" = "Save As" ] && expect "windows=$1" focus=Edit 'file-name!=-'
  dialog_rect=$(sed -n "s/^window $1 @ //p" <<<"$state" | head -n1)
  xdotool type --delay 30 "$2"
  expect "windows=$1" "file-name=$2"
  keys Return
}

# A report saved and opened again by keys: Ctrl+S names it in the Save As
# dialog, Ctrl+F4 closes it, Ctrl+O opens it from its path; then once more
# from the File menu's list of recent files by the mouse. Each time it opens
# maximised (as every report does), active, drawn, its name in the main
# title.
case_open() {
  say "case: a report saved, closed and opened again"
  expect popups=0 'windows=-' active-zoomed=1
  local name count cl ct
  name=$(fact active)
  count=$(fact child-count)
  cl=$(rect_part active-client 0)
  ct=$(rect_part active-client 1)
  # Something of its own in the note, seen with the tree holding the keys.
  click_at $((cl + 700)) $((ct + 80))
  expect focus=QVTextPanelWindow focus-doc="$name"
  xdotool type --delay 50 "Saved and opened"
  click_at $((cl + 100)) $((ct + 300))
  expect focus=SysTreeView32
  grab saved-note $((cl + 206)) $((ct + 46)) 260 40
  local path
  path=$(winpath "$run/Harbour walk.kvd")
  keys ctrl+s
  file_dialog "Save As" "$path"
  expect popups=0 'windows=-' 'active=Harbour walk' 'main-title~Harbour walk' active-zoomed=1 child-count="$count"
  wait_unmapped $dialog_rect
  [ -f "$run/Harbour walk.kvd" ] || fail "Save As wrote no file $run/Harbour walk.kvd"
  # Closed by its window's accelerator: no question, as it is saved.
  keys ctrl+F4
  expect popups=0 'windows=-' child-count=$((count - 1)) 'children!~Harbour walk' 'main-title!~Harbour walk'
  # Ctrl+O, the path typed into the Open dialog.
  keys ctrl+o
  file_dialog Open "$path"
  expect popups=0 'windows=-' 'active=Harbour walk' child-count="$count" active-zoomed=1 \
    'shown-at-center=Harbour walk' 'main-title~Harbour walk'
  wait_unmapped $dialog_rect
  cl=$(rect_part active-client 0)
  ct=$(rect_part active-client 1)
  click_at $((cl + 100)) $((ct + 300))
  expect focus=SysTreeView32 'focus-doc=Harbour walk'
  wait_same saved-note $((cl + 206)) $((ct + 46))
  # Closed again, then opened from the File menu's list of recent files
  # by the mouse: its one entry is the row above the separator over Exit,
  # the menu's last row (17 pixels above the menu window's bottom, its
  # shadow included; a separator is 8 pixels high).
  keys ctrl+F4
  expect popups=0 'windows=-' child-count=$((count - 1)) 'children!~Harbour walk'
  learn_title f
  local fx=$title_x fy=$title_y pl pt pr pb
  read -r pl pt pr pb <<<"$menu_rect"
  click_at "$fx" "$fy"
  expect popups=1
  move_to "$fx" $((pb - 47))
  click_at $((pl + 60)) $((pb - 47))
  expect popups=0 'windows=-' 'active=Harbour walk' child-count="$count" active-zoomed=1 \
    'shown-at-center=Harbour walk' 'main-title~Harbour walk'
  wait_unmapped "$pl" "$pt" "$pr" "$pb"
  cl=$(rect_part active-client 0)
  ct=$(rect_part active-client 1)
  click_at $((cl + 100)) $((ct + 300))
  expect focus=SysTreeView32 'focus-doc=Harbour walk'
  wait_same saved-note $((cl + 206)) $((ct + 46))
}

# A title's top-level window of any process (the help viewer runs in one of
# its own) shown, or gone: wait_window shown|gone TITLE.
wait_window() {
  local end=$((SECONDS + 40)) listed
  while :; do
    listed=$(drv windows | grep -cF "\"$2\"")
    [ "$1" = shown ] && [ "$listed" -gt 0 ] && return 0
    [ "$1" = gone ] && [ "$listed" = 0 ] && return 0
    [ $SECONDS -ge $end ] && fail "the window \"$2\" is not $1"
    sleep 0.2
  done
}

# Dialogs opened from the menus and closed again leave the screen as it was;
# the help viewer opens with F1 and closes with Alt+F4.
case_dialogs() {
  say "case: dialogs and the help viewer"
  expect popups=0 'windows=-'
  grab screen 0 0 1280 800
  keys alt+h a
  expect popups=0 'windows~About'
  local rect l t r b
  rect=$(sed -n 's/^window About[^@]*@ //p' <<<"$state" | head -n1)
  read -r l t r b <<<"$rect"
  [ $l -lt 0 ] && l=0
  [ $t -lt 0 ] && t=0
  convert "$regions/screen.png" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$regions/under-about.png"
  printf '%s %s %s %s\n' "$l" "$t" $((r - l)) $((b - t)) >"$regions/under-about.at"
  keys Escape
  expect 'windows=-'
  wait_unmapped "$l" "$t" "$r" "$b"
  wait_same under-about
  # Preferences through its accelerator, closed with Escape.
  keys ctrl+semicolon
  expect 'windows!=-'
  rect=$(sed -n 's/^window [^@]*@ //p' <<<"$state" | head -n1)
  read -r l t r b <<<"$rect"
  keys Escape
  expect 'windows=-'
  wait_unmapped "$l" "$t" "$r" "$b"
  # The help viewer.
  keys F1
  wait_window shown "Tessaform Quillet Help"
  keys alt+F4
  wait_window gone "Tessaform Quillet Help"
}

# Print preview: opened from the menu, paged through, zoomed in (a click on
# the page) until the page is larger than the window; then scroll bars show
# and the wheel, Page Down, the arrows and Home move it.
case_preview() {
  say "case: print preview: page through, zoom, scroll"
  keys alt+f v
  expect popups=0 'pane!=-' 'pane-bars=-'
  local l t r b
  read -r l t r b <<<"$(fact pane)"
  local w=$((r - l)) h=$((b - t))
  # The page shown as it opened, and its number on the status bar.
  grab opened "$l" "$t" "$w" "$h"
  grab opened-number 230 $((b + 2)) 200 14
  # Next and Previous Page by their keys come back to the same page, drawn
  # and numbered as before.
  keys Next
  wait_differs opened
  wait_differs opened-number
  keys Prior
  wait_same opened
  wait_same opened-number
  # Zoomed in twice by clicks on the page: larger than the window.
  click_at $(((l + r) / 2)) $(((t + b) / 2))
  expect 'pane-bars~v'
  click_at $(((l + r) / 2)) $(((t + b) / 2))
  expect 'pane-bars~v'
  # Zooming shows the same page: the status bar keeps its number.
  wait_same opened-number
  # The page moves under the wheel; the vertical scroll bar's thumb shows
  # every move (a blank stretch of page looks the same scrolled).
  local cw=$((w - 40)) ch=$((h - 40)) bar_x=$((r - 17)) bar_h=$((h - 34))
  grab top "$l" "$t" "$cw" "$ch"
  grab bar-top "$bar_x" $((t + 17)) 17 "$bar_h"
  keys Down
  wait_differs bar-top
  grab bar-down "$bar_x" $((t + 17)) 17 "$bar_h"
  grab page-down "$l" "$t" "$cw" "$ch"
  move_to $(((l + r) / 2)) $(((t + b) / 2))
  wheel down 2
  wait_differs page-down
  wait_differs bar-down
  grab bar-wheeled "$bar_x" $((t + 17)) 17 "$bar_h"
  keys Next
  wait_differs bar-wheeled
  keys Home
  wait_same top
  wait_same bar-top
  wait_same opened-number
  # The scroll bar's lower arrow.
  click_at $((r - 8)) $((b - 26))
  wait_differs bar-top
  keys Home
  wait_same bar-top
  # Close, on the preview's bar above the page.
  click_at 426 $((t - 28))
  expect 'pane=-' popups=0
}

# A page of the preview shows whole or not at all. With a camera-sized
# photo on the current section's page, the screen is watched
# (scripts/x-frames.c reads the view after every drawing the X server
# reports) as the preview opens, then, the page zoomed in, across scroll
# steps by keys, the wheel and the scroll bar and across Next and Previous
# Page: each picture the view shows on the way is the one before or the one
# after, never the background alone, a pane left blank, another page or a
# page half drawn.
case_preview_whole() {
  say "case: print preview pages shown whole"
  expect 'active!=-' popups=0 pane=-
  local pictures
  pictures=$(fact pictures)
  local photos=$run/photo
  mkdir -p "$photos"
  /usr/bin/convert -size 4000x3000 gradient:'#204080-#e0c060' -quality 90 "$photos/wide.jpg" ||
    fail "ImageMagick could not make the photo"
  act add-images "$(winpath "$photos")" wide.jpg >/dev/null
  # Opened once to learn where the view shows the page, and closed.
  keys alt+f v
  expect popups=0 'pane!=-' 'pane-bars=-' idle=1
  local l t r b
  read -r l t r b <<<"$(fact pane)"
  click_at 426 $((t - 28))
  expect pane=- popups=0 idle=1
  # The tree has the keys: no caret blinks in the area watched.
  local tl tb
  read -r tl _ _ tb <<<"$(fact tree)"
  click_at $((tl + 30)) $((tb - 12))
  expect focus=SysTreeView32 idle=1
  # Opened again, watched right of the File menu and its shadow: the
  # report's window as it was, then the page whole.
  keys alt+f
  expect popups=1 idle=1
  local menu_right
  menu_right=$(rect_part popup-0 2)
  watch_view open $((menu_right + 12)) "$t" $((r - 17 - menu_right - 12)) $((b - t - 17)) key v
  expect popups=0 'pane!=-' 'pane-bars=-' idle=1
  [ "$(fact pane)" = "$l $t $r $b" ] || fail "the preview opened at $(fact pane), not at $l $t $r $b as before"
  click_at $(((l + r) / 2)) $(((t + b) / 2))
  expect 'pane-bars~v' idle=1
  click_at $(((l + r) / 2)) $(((t + b) / 2))
  expect 'pane-bars~v' idle=1
  move_to $(((l + r) / 2)) $(((t + b) / 2))
  local step=0 input
  # The last: the vertical scroll bar's lower arrow.
  for input in "key Down" "key Down" "wheel down" "key Next" "key Prior" "key Down" "click $((r - 8)) $((b - 26))"; do
    step=$((step + 1))
    watch_view "step$step" "$l" "$t" $((r - l - 17)) $((b - t - 17)) $input
  done
  # Close, on the preview's bar above the page.
  click_at 426 $((t - 28))
  expect pane=- popups=0
  # The photo taken out again by Undo, the outline having the keys: the
  # cases after meet the report as it was.
  click_at $((tl + 30)) $((tb - 12))
  expect focus=SysTreeView32
  keys ctrl+z
  expect pictures="$pictures" popups=0
}

# watch_view NAME L T W H INPUT...: x-frames over that area while the input
# is given, until the program is idle; fails when a picture shown on the way
# was neither the one before nor the one after.
watch_view() {
  local name=$1 dir=$regions/$1 fifo=$regions/watch.fifo
  mkdir -p "$dir"
  rm -f "$fifo"
  mkfifo "$fifo"
  "$build/wine/x-frames" "${@:2:4}" "$dir" "${@:6}" <"$fifo" >"$dir/frames.txt" &
  local watcher=$!
  exec 8>"$fifo"
  # Idle twice over: what the program drew has reached the X server.
  expect idle=1
  expect idle=1
  echo >&8
  exec 8>&-
  wait "$watcher" || fail "x-frames could not watch the view for $name"
  say "${*:6}: $(tr '\n' ' ' <"$dir/frames.txt")"
  grep -q '^between 0$' "$dir/frames.txt" ||
    fail "the view showed a picture between the page before and after (${*:6}): see $dir/between-*.ppm"
  grep -q '^frame .* after$' "$dir/frames.txt" || fail "the view did not change for ${*:6}"
}

# gallery_whole NAME: the docked gallery as the program reports it (its
# window at the right edge of the main window's client area, its folder
# list on top of its thumbnail view, the two filling its client area) is
# what the screen shows: its client area, once the screen there is still
# (kept as gallery-NAME), is the same after the gallery is painted anew.
gallery_whole() {
  local gl gt gr gb cl ct cr cb ll lt lr lb vl vt vr vb
  read -r gl gt gr gb <<<"$(fact gallery)"
  read -r cl ct cr cb <<<"$(fact gallery-client)"
  read -r ll lt lr lb <<<"$(fact gallery-list)"
  read -r vl vt vr vb <<<"$(fact gallery-view)"
  say "gallery $gl $gt $gr $gb: client $cl $ct $cr $cb, folders $ll $lt $lr $lb, thumbnails $vl $vt $vr $vb"
  [ "$gr" = "$(rect_part main-client 2)" ] || fail "the gallery ends at x=$gr, not at the main window's right edge"
  [ "$ll $lt $lr" = "$cl $ct $cr" ] && [ "$vl $vt $vr $vb" = "$cl $lb $cr $cb" ] && [ "$lb" -gt "$lt" ] ||
    fail "the gallery's panels do not fill its client area"
  same_after_repaint repaint-gallery "gallery-$1" "$cl" "$ct" $((cr - cl)) $((cb - ct))
}

# The image gallery docked at the right, shown from the View menu, then a
# toolbar hidden and shown again from View > Toolbars: each time the
# gallery takes its new place whole, its two panels fill its client area,
# and every pixel of it is the gallery's own painting (no white strip
# left where the layout moved it), as a full repaint draws it.
case_gallery() {
  say "case: the docked gallery after a toolbar change"
  local pics=$run/gallery-pictures
  mkdir -p "$pics"
  convert -size 120x90 xc:'#2050a0' "$pics/blue.jpg" || fail "ImageMagick could not make the picture"
  # No folder was added before: the chooser opens at the top, and the
  # folder is reached down through "My Computer" and the drive, whose
  # label the machine may not be able to read ("(Z:)").
  act add-gallery-folder "$(winpath "$pics")" >/dev/null
  expect popups=0 'windows=-' 'gallery!=-'
  # Hidden and shown again from the View menu, by keys.
  keys alt+v i
  expect popups=0 gallery=-
  keys alt+v i
  expect popups=0 'gallery!=-'
  gallery_whole shown
  # View > Toolbars > Format Text by the mouse: off, then on again.
  local toggle
  for toggle in off on; do
    local sl st
    open_toolbars_by_mouse
    read -r sl st _ _ <<<"$(fact popup-0)"
    move_to $((sl + 40)) "$(row_y 0 "$st")"
    click_at $((sl + 40)) "$(row_y 2 "$st")"
    if [ $toggle = off ]; then
      expect popups=0 'bars!~|Format Text Toolbar|' 'gallery!=-'
    else
      expect popups=0 'bars~|Format Text Toolbar|' 'gallery!=-'
    fi
    gallery_whole "toolbar-$toggle"
  done
}

# whole NAME: the main window's client area, once the screen there is still
# (kept as NAME), is the same after the whole window is painted anew: no
# part of it was left unpainted, or painted by what was there before, when
# the layout last changed.
whole() {
  local cl ct cr cb
  read -r cl ct cr cb <<<"$(fact main-client)"
  same_after_repaint repaint-main "$1" "$cl" "$ct" $((cr - cl)) $((cb - ct))
}

# The pointer taken out of the way (over the note, where nothing shows a
# tooltip or a hot item), as a hand does after a drag.
rest_pointer() {
  local nl nt
  read -r nl nt _ _ <<<"$(fact note)"
  move_to $((nl + 200)) $((nt + 30))
}

# grip ID: the point a hand takes toolbar ID by: its gripper, at the start
# of the bar (sets grip_x, grip_y).
grip() {
  local place l t r b
  read -r place l t r b <<<"$(fact "bar-$1")"
  [ -n "$place" ] || fail "bar $1 is not shown"
  if [ $((r - l)) -ge $((b - t)) ]; then
    grip_x=$((l + 4)) grip_y=$(((t + b) / 2))
  else
    grip_x=$(((l + r) / 2)) grip_y=$((t + 4))
  fi
}

# drag_bar ID X Y PLACE: toolbar ID taken by its gripper and moved by a hand
# to X Y, held there until the program shows it at PLACE (a toolbar docks
# while it is held at a side), then let go.
drag_bar() {
  grip "$1"
  say "drag bar $1 from $grip_x,$grip_y to $2,$3"
  move_to "$grip_x" "$grip_y"
  xdotool sleep 0.1 mousedown 1 sleep 0.1
  move_to "$2" "$3"
  expect "bar-$1~$4 "
  xdotool mouseup 1
  expect "bar-$1~$4 " capture=-
}

# Toolbars and the gallery moved by the mouse between the sides of the main
# window: after each move every pixel of the window is its bars' and panes'
# own painting (no stripe left where an edge was), as a full repaint draws
# it; a toolbar dragged out of its row to a side docks there on that drag.
case_docking() {
  say "case: toolbars and the gallery docked at the sides"
  expect 'gallery!=-' 'bar-59954~top ' 'tree!=-'
  local tl tb ml mt mr mb
  read -r tl _ _ tb <<<"$(fact tree)"
  # The tree has the keys: no caret blinks.
  click_at $((tl + 30)) $((tb - 12))
  expect focus=SysTreeView32
  read -r ml mt mr mb <<<"$(fact main-client)"
  whole docking-start
  # Format Text from its row straight to the left edge.
  drag_bar 59954 $((ml + 3)) $(((mt + mb) / 2)) left
  rest_pointer
  whole docked-left
  # To the right, beside the docked gallery.
  drag_bar 59954 $((mr - 3)) $(((mt + mb) / 2)) right
  rest_pointer
  whole docked-right
  # To the bottom edge, then away from it to float over the middle: the
  # status bar moves back down.
  drag_bar 59954 $(((ml + mr) / 2)) $((mb - 3)) bottom
  rest_pointer
  whole docked-bottom
  drag_bar 59954 $(((ml + mr) / 2)) $(((mt + mb) / 2)) float
  rest_pointer
  whole floated
  # The gallery taken by its caption from the right side to the left one:
  # the documents' window takes the place it left, and tiled reports fill it.
  local gl gt
  read -r gl gt _ _ <<<"$(fact gallery)"
  say "drag the gallery from $((gl + 30)),$((gt + 8)) to $((ml + 3)),$(((mt + mb) / 2))"
  move_to $((gl + 30)) $((gt + 8))
  xdotool sleep 0.1 mousedown 1 sleep 0.1
  move_to $((ml + 3)) $(((mt + mb) / 2))
  expect "gallery~$ml "
  xdotool mouseup 1
  expect "gallery~$ml " capture=-
  rest_pointer
  whole gallery-left
  keys alt+w t
  expect popups=0 active-zoomed=0
  whole tiled
  # The report maximised again for the cases after.
  act maximize-document >/dev/null
  expect popups=0 active-zoomed=1
}

# Tooltips come under the resting pointer: over the Main toolbar's first
# button (New) and over the pictures pane's Add Images button; away from
# them they go.
case_tooltips() {
  say "case: tooltips under the pointer"
  expect 'active!=-' 'add-images!=-'
  local ml mb al at ar ab
  read -r ml _ _ mb <<<"$(fact menubar)"
  read -r al at ar ab <<<"$(fact add-images)"
  move_to $((ml + 19)) $((mb + 13))
  expect 'tooltip~New'
  move_to 640 400
  expect tooltip=-
  move_to $(((al + ar) / 2)) $(((at + ab) / 2))
  expect 'tooltip=Add Images'
  move_to 640 400
  expect tooltip=-
}

# An open menu has the mouse: no toolbar's tip comes, neither on a button
# of a bar behind the menus nor for the item whose sub-menu is open, and
# once the menus are closed the bar's tips come again.
case_menu_tooltips() {
  say "case: no tooltips while a menu is open"
  expect popups=0 'bars~|Edit Tree Toolbar|'
  # Move Section Down, on the Edit Tree bar, away from the View menus.
  local l t r b bx by
  read -r l t r b <<<"$(act button 32814)"
  bx=$(((l + r) / 2)) by=$(((t + b) / 2))
  move_to 640 400
  expect tooltip=-
  # Without a menu its tip comes; a tip that is to come comes within four
  # times that long (and 2 s).
  local before took watch
  before=$(date +%s%N)
  move_to "$bx" "$by"
  expect 'tooltip~Move Section Down'
  took=$((($(date +%s%N) - before) / 1000000))
  watch=$((took * 4))
  [ "$watch" -lt 2000 ] && watch=2000
  move_to 640 400
  expect tooltip=-
  open_toolbars_by_mouse
  # Resting on Toolbars, its sub-menu open.
  holds_for "$watch" popups=2 tooltip=-
  local sl sr
  read -r sl _ sr _ <<<"$(fact popup-0)"
  [ "$bx" -gt "$sr" ] || fail "the button at x=$bx is not right of the sub-menu ($sl-$sr)"
  # Out of the menus onto the button: the menus stay open, no tip.
  move_to "$bx" "$by"
  holds_for "$watch" popups=2 tooltip=-
  keys Escape
  expect popups=1
  keys Escape Escape
  expect popups=0 'focus!~ZYSToolBar'
  move_to 640 400
  expect tooltip=-
  move_to "$bx" "$by"
  expect 'tooltip~Move Section Down'
  move_to 640 400
  expect tooltip=-
}

# Return and the keypad's Enter in a note start a new paragraph: the tree
# keeps its sections and its labels stay closed, and the note's text, copied,
# has its lines. In the tree, Return adds a section and opens its label.
case_note_return() {
  say "case: Return in a note"
  expect 'active!=-' popups=0 'sections!=-' 'note!=-'
  local sections nl nt key copied
  sections=$(fact sections)
  read -r nl nt _ _ <<<"$(fact note)"
  click_at $((nl + 60)) $((nt + 30))
  expect focus=QVTextPanelWindow
  keys ctrl+a Delete
  xdotool type --delay 50 "We reached the harbour at dawn."
  for key in Return KP_Enter; do
    keys "$key"
    xdotool type --delay 50 "Then"
    expect focus=QVTextPanelWindow sections="$sections"
  done
  keys ctrl+a ctrl+c
  copied=$(act clipboard-text)
  [ "$copied" = "text We reached the harbour at dawn.
text Then
text Then" ] || fail "the note's text is not three paragraphs: $copied"
  # The tree below its items: the keys, the selection kept.
  local tl tb
  read -r tl _ _ tb <<<"$(fact tree)"
  click_at $((tl + 30)) $((tb - 12))
  expect focus=SysTreeView32
  keys Return
  expect sections=$((sections + 1)) focus=Edit
  keys Escape
  expect focus=SysTreeView32 sections=$((sections + 1))
}

# A section renamed with F2 and Return, then Ctrl+Z and Ctrl+Y: undo gives
# the old name back, redo the new one.
case_rename_undo() {
  say "case: a rename undone and redone"
  local tl tb
  read -r tl _ _ tb <<<"$(fact tree)"
  click_at $((tl + 30)) $((tb - 12))
  expect focus=SysTreeView32
  keys End
  expect tree-selection=Summary
  keys F2
  expect focus=Edit
  keys ctrl+a
  xdotool type --delay 50 "End"
  keys Return
  expect focus=SysTreeView32 tree-selection=End
  keys ctrl+z
  expect tree-selection=Summary
  keys Escape
  expect tree-selection=Summary
  keys ctrl+y
  expect tree-selection=End
  keys Escape
  expect tree-selection=End
  # Undo opens the label editor on the old name; Redo beside it reaches the
  # report's Redo, and the clipboard keys in the editor reach the report's
  # Copy and Paste, which serve the editor.
  keys ctrl+z
  expect tree-selection=Summary focus=Edit
  keys ctrl+y
  expect tree-selection=End focus=Edit
  keys ctrl+a ctrl+c End ctrl+v Return
  expect tree-selection=EndEnd focus=SysTreeView32
  keys ctrl+z
  expect tree-selection=End focus=Edit
  keys Escape
  expect tree-selection=End focus=SysTreeView32
}

# The main window's caption as the screen shows it (from the window's top
# to its client area) is what painting it anew gives.
caption_whole() {
  local l t r ct
  read -r l t r _ <<<"$(fact main-rect)"
  ct=$(rect_part main-client 1)
  [ "$l" -lt 0 ] && l=0
  [ "$t" -lt 0 ] && t=0
  same_after_repaint repaint-caption "caption-$1" "$l" "$t" $((r - l)) $((ct - t))
}

# Every report closed by Window > Close All, each question about a changed
# report answered No.
close_all_reports() {
  keys alt+w a
  local end=$((SECONDS + 40)) now
  while :; do
    now=$(drv state) || fail "the driver could not read the state: $now"
    grep -qx 'child-count 0' <<<"$now" && grep -qx 'windows -' <<<"$now" && return 0
    grep -qx 'windows Quillet' <<<"$now" && keys n
    [ $SECONDS -ge $end ] && fail "Close All left reports open"
    sleep 0.2
  done
}

# The status bar and the caption tell of what is open: a context menu's
# prompt goes with the menu; a picture's description and size go with its
# report; with the last report closed the caption holds only the program's
# name, on the screen too.
case_texts() {
  say "case: the status bar's texts and the caption after a menu and the reports close"
  expect popups=0 'windows=-' 'add-images!=-' active-zoomed=1
  # The bars' context menu, from the right end of the Main toolbar's row:
  # the prompt of its second item (Main Toolbar) while the mouse rests on
  # it, the idle prompt once Escape has closed the menu.
  local mb pl pt
  mb=$(rect_part menubar 3)
  move_to 1000 $((mb + 13))
  xdotool click 3
  expect popups=1
  read -r pl pt _ _ <<<"$(fact popup-0)"
  move_to $((pl + 50)) "$(row_y 1 "$pt")"
  expect popups=1 'status-0=Show or hide the main toolbar'
  keys Escape
  expect popups=0 status-0=Ready
  # A picture added by the pictures pane's Add Images button and the file
  # dialog: the current one, described on the status bar.
  local pics=$run/texts-pictures al at ar ab
  mkdir -p "$pics"
  convert -size 120x90 xc:'#20a050' "$pics/green.jpg" || fail "ImageMagick could not make the picture"
  read -r al at ar ab <<<"$(fact add-images)"
  click_at $(((al + ar) / 2)) $(((at + ab) / 2))
  file_dialog "Open Image" "$(winpath "$pics/green.jpg")"
  expect popups=0 'windows=-' 'status-1=green | Width: 120 Height: 90'
  close_all_reports
  expect child-count=0 status-1=- 'main-title=Tessaform Quillet'
  caption_whole closed
}

# ---- The program at rest ----

# same_after_repaint ACTION NAME X Y W H: the region at rest is what the
# driver's ACTION, painting it anew, gives.
same_after_repaint() {
  local action=$1
  shift
  at_rest "$@"
  act "$action"
  wait_same "$1"
}

# wakeups PID TID: how often the process's threads other than TID have
# waited and been woken so far: their voluntary context switches, from /proc.
wakeups() {
  local f n sum=0
  [ -d "/proc/$1/task" ] || return 1
  for f in /proc/"$1"/task/*; do
    [ "${f##*/}" = "$2" ] && continue
    n=$(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "$f/status" 2>/dev/null)
    sum=$((sum + ${n:-0}))
  done
  echo "$sum"
}

# at_rest_counts WHAT SECONDS caret|none: over SECONDS with nothing done to
# the program, its interface thread takes no message but its note's caret
# ticks (with caret; none without) and the repaints of the caret, and no
# other thread of it wakes at all. Counts, not times: a slower or busier
# machine makes none of them larger. The caret timer's period is the blink
# period (TextPanelTest); the processor time at rest is the at-rest bench's.
caret_timer="QVTextPanelWindow 100"
at_rest_counts() {
  local what=$1 seconds=$2 pid=$app_job counted before after line
  before=$(wakeups "$pid" "$pid") || fail "no process $pid to count"
  counted=$(act messages $((seconds * 1000))) || exit 1
  after=$(wakeups "$pid" "$pid") || fail "the process $pid ended while counted"
  say "at rest, $what, over $seconds s: $(tr '\n' ';' <<<"$counted") the other threads woke $((after - before)) times"
  grep -q '^messages [0-9]* in [0-9]* ms$' <<<"$counted" || fail "the driver did not count: $counted"
  local ticks=0 paints=0 others=""
  while read -r line; do
    case $line in
      "messages "*) ;;
      "timer $caret_timer "*) ticks=$((ticks + ${line##* })) ;;
      "message 0x000F "*) paints=$((paints + ${line##* })) ;;
      *) others="$others; $line" ;;
    esac
  done <<<"$counted"
  [ -z "$others" ] || fail "the program at rest, $what, took messages it had no reason to${others}"
  [ "$3" = caret ] || [ "$ticks" = 0 ] || fail "the program at rest, $what, took $ticks caret ticks with no caret"
  [ "$paints" -le "$ticks" ] || fail "the program at rest, $what, painted $paints times for $ticks caret ticks"
  [ "$after" = "$before" ] || fail "the program at rest, $what: its other threads woke $((after - before)) times"
}

# A program at rest wakes for nothing: no timer ticks without work, no caret
# blinks where the keys are not, no idle work after a blink, nothing polls.
# With its reports open and nothing happening, the tree with the keys and
# then a note (its caret blinks, toggled every 500 ms), what it takes off its
# queue is counted, and how often its other threads wake. (The processor
# time this costs, beside Wine's notepad, is app/bench/at_rest_bench.sh's.)
case_idle() {
  say "case: the program at rest"
  expect 'active!=-' popups=0 'windows=-' 'tree!=-' 'note!=-'
  [ "$(cat "/proc/$app_job/comm")" = Quillet.exe ] || fail "process $app_job is not Quillet.exe"
  # The tree with the keys, the pointer over the report, away from bars
  # and buttons.
  local tl tb nl nt
  read -r tl _ _ tb <<<"$(fact tree)"
  read -r nl nt _ _ <<<"$(fact note)"
  click_at $((tl + 30)) $((tb - 12))
  expect focus=SysTreeView32 popups=0 'windows=-' tooltip=- capture=-
  at_rest screen 0 0 1280 800
  at_rest_counts "the tree with the keys" 10 none
  # The note with the keys: the caret blinks, nothing else.
  click_at $((nl + 60)) $((nt + 30))
  expect focus=QVTextPanelWindow popups=0 'windows=-' tooltip=- capture=-
  at_rest tree-side 0 0 $((nl - 10)) 800
  at_rest_counts "the note with the keys" 10 caret
}

# ---- The run ----

cases=(first_start tooltips menu_tooltips menu_keys menu_mouse menu_jump documents open dialogs preview preview_whole gallery note_return rename_undo idle docking texts)
[ -n "${QUILLET_CASES:-}" ] && read -r -a cases <<<"$QUILLET_CASES"
for name in "${cases[@]}"; do
  "case_$name"
done
# File > Exit by keys; each question about a changed report is answered No.
say "the end: Exit, changes not saved"
keys alt+f x
end=$((SECONDS + 60))
while kill -0 "$app_job" 2>/dev/null; do
  # The window list answers at once; the state waits for a main window.
  if drv windows 2>/dev/null | grep -q '\] "Quillet".* quillet$'; then
    keys n
  fi
  [ $SECONDS -ge $end ] && fail "the program did not end after Exit"
  sleep 0.2
done
wait "$app_job"
say "passed in $((SECONDS - started)) s ($wm)"
