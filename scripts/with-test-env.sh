#!/usr/bin/env bash
# Runs a command with an Xvfb display and a persistent Wine session (server,
# services and desktop) for its whole duration, so that no Wine process it
# starts was the one that started them.
# Usage: scripts/with-test-env.sh BUILD_DIR COMMAND [ARGS...]
#
# QUILLET_SLOTS=N: N such sessions instead of one, the test run's slots, each
# with its own display and its own copy of the build tree's prefix (and so its
# own server, desktop, foreground, pointer, clipboard and registry). Slot i
# lives in $build/wine/slots/i; wine-run.sh runs a test in the slot CTest
# handed it (scripts/test.sh writes the resource file).
set -u
build=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
# scripts/setup.sh installs Wine's preloader; a machine set up without it
# runs the tests with programs that now and then fail at start, unexplained.
if [ -z "${QUILLET_WINE_DIR:-}" ] && [ "$wine" = /usr/lib/wine/wine64 ] && [ ! -e /usr/lib/wine/wine64-preloader ]; then
  echo "with-test-env: Wine's preloader (Debian package wine64-preloader) is missing: now and then a program will end at its start with status 1" >&2
fi

if [ -n "${QUILLET_SLOTS:-}" ]; then
  slots=$QUILLET_SLOTS
  unset QUILLET_SLOTS DISPLAY
  root=$wdir/slots
  # The template every slot is copied from: made once, its server gone.
  make_prefix
  timeout 60 "$wineserver" -w
  rm -rf "$root"
  mkdir -p "$root"
  pids=()
  for ((i = 0; i < slots; i++)); do
    clone_prefix "$WINEPREFIX" "$root/$i/prefix" || { echo "with-test-env: copying the prefix for slot $i failed" >&2; exit 1; }
    # Each slot is a session of its own that lasts until its keeper ends.
    QUILLET_WINE_DIR=$root/$i bash "$0" "$build" bash -c \
      'echo "$DISPLAY" >"$1/display.tmp" && mv "$1/display.tmp" "$1/display"; echo $$ >"$1/keeper"; exec sleep infinity' \
      _ "$root/$i" </dev/null >"$root/$i/session.log" 2>&1 &
    pids+=($!)
  done
  stop_slots() {
    local i
    for ((i = 0; i < slots; i++)); do
      [ -f "$root/$i/keeper" ] && kill "$(cat "$root/$i/keeper")" 2>/dev/null
    done
    wait "${pids[@]}" 2>/dev/null
  }
  trap stop_slots EXIT
  trap 'exit 143' TERM INT HUP
  for ((i = 0; i < slots; i++)); do
    for _ in $(seq 1800); do
      [ -f "$root/$i/display" ] && [ -f "$root/$i/keeper" ] && break
      kill -0 "${pids[$i]}" 2>/dev/null || break
      sleep 0.1
    done
    [ -f "$root/$i/display" ] || { echo "with-test-env: slot $i did not come up" >&2; exit 1; }
  done
  echo "with-test-env: $slots test slots, each with its own display and Wine prefix"
  QUILLET_SLOT_ROOT=$root "$@"
  exit $?
fi

# A session of its own: a test run's slots are not this command's.
unset QUILLET_SLOT_ROOT
xvfb_pid=
x_lock=/tmp/quillet-xvfb.lock
wm_state_pid=
# QUILLET_SCREEN: the display's size and depth, 1280x1024x24 unless given.
# QUILLET_WM=openbox: the display runs openbox (the prefix's windows managed).
# QUILLET_DISPLAY_ONLY: a display for one program, leaving the wineserver
# alone (other programs of the same prefix may be running on it).
display_only=${QUILLET_DISPLAY_ONLY:-0}
cleanup() {
  # Ended while its server was starting: the start's lock goes first.
  flock -u 9 2>/dev/null
  # The next run starts its own server: this one has to be gone by then.
  [ "$display_only" = 1 ] || { "$wineserver" -k >/dev/null 2>&1; timeout 60 "$wineserver" -w; }
  [ -n "$wm_state_pid" ] && { kill "$wm_state_pid" 2>/dev/null; wait "$wm_state_pid" 2>/dev/null; }
  [ -n "$xvfb_pid" ] && { flock 9; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; } 9>>"$x_lock"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

if [ -z "${DISPLAY:-}" ]; then
  dfile=$(mktemp "$wdir/display.XXXXXX")
  # A server that stops while another starts can take the display number the
  # new one was given, and its socket with it: no client ever reaches the new
  # one. The machine's servers of these sessions start and stop one at a time,
  # and a server counts as started once it answers.
  {
    flock 9
    # No auto-repeat (-r): on a loaded machine a key's release can reach the
    # server after the repeat delay, and the server would type the key again.
    # No reset (-noreset): the server resets when its last client leaves, and
    # a client connecting meanwhile (openbox right after the check below) is
    # turned away.
    Xvfb -displayfd 8 -screen 0 "${QUILLET_SCREEN:-1280x1024x24}" -nolisten tcp -r -noreset </dev/null >"$wdir/xvfb.log" 2>&1 8>"$dfile" 9>&- &
    xvfb_pid=$!
    # Benchmarks count the display server's time beside the program's.
    export QUILLET_X_PID=$xvfb_pid
    for _ in $(seq 200); do [ -s "$dfile" ] && break; sleep 0.05; done
    export DISPLAY=:$(head -n1 "$dfile")
    for _ in $(seq 200); do xprop -root -display "$DISPLAY" >/dev/null 2>&1 && break; sleep 0.05; done
  } 9>>"$x_lock"
  [ -s "$dfile" ] || { echo "Xvfb did not start" >&2; cat "$wdir/xvfb.log" >&2; exit 1; }
  rm -f "$dfile"
  xprop -root -display "$DISPLAY" >/dev/null 2>&1 ||
    { echo "with-test-env: Xvfb did not answer on $DISPLAY" >&2; cat "$wdir/xvfb.log" >&2; exit 1; }
  # Without a window manager Wine waits 2 s for one at every top-level window
  # it hides: the window states a manager keeps are kept by our own keeper
  # (scripts/wm-state.c, built for the machine itself, once per build tree).
  wm_state=$build/wine/wm-state
  src=$here/wm-state.c
  mkdir -p "$build/wine"
  (
    flock 9
    if [ ! -x "$wm_state" ] || [ "$src" -nt "$wm_state" ]; then
      cc -O2 -o "$wm_state.tmp" "$src" -lX11 && mv "$wm_state.tmp" "$wm_state"
    fi
  ) 9>"$build/wine/wm-state.lock"
  if [ "${QUILLET_WM:-}" = openbox ]; then
    # A real window manager, as users of Wine on a desktop have: Debian's
    # openbox with its own settings, ready once it owns the display's
    # window-manager selection.
    export XDG_CONFIG_HOME=$wdir/openbox-config XDG_CACHE_HOME=$wdir/openbox-cache
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
    openbox --sm-disable </dev/null >"$wdir/openbox.log" 2>&1 &
    wm_state_pid=$!
    for _ in $(seq 600); do
      xprop -root -display "$DISPLAY" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      kill -0 "$wm_state_pid" 2>/dev/null || break
      sleep 0.1
    done
    xprop -root -display "$DISPLAY" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
      { echo "with-test-env: openbox did not start on $DISPLAY" >&2; cat "$wdir/openbox.log" >&2; exit 1; }
  elif [ -x "$wm_state" ] && [ "${QUILLET_NO_WM:-0}" != 1 ]; then
    ready=$wdir/wm-state.$$.ready
    rm -f "$ready"
    "$wm_state" "$ready" </dev/null >/dev/null 2>&1 &
    wm_state_pid=$!
    for _ in $(seq 200); do [ -f "$ready" ] && break; sleep 0.05; done
    rm -f "$ready"
  fi
  # A desktop session loads a resource database into the display. Without
  # one, Xlib reads ~/.Xdefaults anew at every default it is asked for, and
  # Wine asks (through Xcursor) at every pixmap it makes: thousands of file
  # look-ups in a start of the program. One harmless entry is enough; it is
  # set once a client stays connected (the server forgets its properties
  # when its last client leaves).
  [ -n "$wm_state_pid" ] && xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'quillet.session: test' 2>/dev/null
fi

if [ "$display_only" = 0 ]; then
  make_prefix
  # Debian's wineserver ends as soon as its last program does; the one that
  # made the prefix has to be gone before ours can start, and one still
  # ending refuses ours for a moment.
  for attempt in 1 2 3; do
    timeout 60 "$wineserver" -w
    detached "$wineserver" -p && break
    [ $attempt = 3 ] && { echo "with-test-env: the wineserver for $WINEPREFIX did not start" >&2; exit 1; }
    sleep 1
  done
  # The session keeper is the first program of the session: the services and
  # the desktop are started from it, on /dev/null, and live until the end.
  keeper=$build/quillet_session_keeper.exe
  if [ -f "$keeper" ]; then
    ready=$wdir/session.$$.ready
    rm -f "$ready"
    detached "$wine" "$keeper" "Z:${ready//\//\\}" &
    for _ in $(seq 1200); do [ -f "$ready" ] && break; sleep 0.1; done
    [ -f "$ready" ] || { echo "with-test-env: the Wine session did not come up in 120 s" >&2; exit 1; }
    rm -f "$ready"
  else
    echo "with-test-env: $keeper is not built; a test may start the desktop and be held by it" >&2
  fi
fi
"$@"
