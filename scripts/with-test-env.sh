#!/usr/bin/env bash
# Runs a command with one Xvfb display and one persistent Wine session (server,
# services and desktop) for its whole duration, so that every Wine process of a
# test run shares them and none of them was started by a test.
# Usage: scripts/with-test-env.sh BUILD_DIR COMMAND [ARGS...]
set -u
build=$(cd "$1" && pwd); shift
. "$(dirname "$0")/wine-env.sh"

xvfb_pid=
wm_state_pid=
# QUILLET_SCREEN: the display's size and depth, 1280x1024x24 unless given.
# QUILLET_DISPLAY_ONLY: a display for one program, leaving the wineserver
# alone (other programs of the same prefix may be running on it).
display_only=${QUILLET_DISPLAY_ONLY:-0}
cleanup() {
  # The next run starts its own server: this one has to be gone by then.
  [ "$display_only" = 1 ] || { "$wineserver" -k >/dev/null 2>&1; timeout 60 "$wineserver" -w; }
  [ -n "$wm_state_pid" ] && { kill "$wm_state_pid" 2>/dev/null; wait "$wm_state_pid" 2>/dev/null; }
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  dfile=$(mktemp "$wdir/display.XXXXXX")
  Xvfb -displayfd 8 -screen 0 "${QUILLET_SCREEN:-1280x1024x24}" -nolisten tcp </dev/null >/dev/null 2>&1 8>"$dfile" &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$dfile" ] && break; sleep 0.05; done
  [ -s "$dfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$dfile"); rm -f "$dfile"
  # Without a window manager Wine waits 2 s for one at every top-level window
  # it hides: the window states a manager keeps are kept by our own keeper
  # (scripts/wm-state.c, built here for the machine itself).
  wm_state=$wdir/wm-state
  src=$(dirname "$0")/wm-state.c
  if [ ! -x "$wm_state" ] || [ "$src" -nt "$wm_state" ]; then
    cc -O2 -o "$wm_state.tmp" "$src" -lX11 && mv "$wm_state.tmp" "$wm_state"
  fi
  if [ -x "$wm_state" ] && [ "${QUILLET_NO_WM:-0}" != 1 ]; then
    ready=$wdir/wm-state.$$.ready
    rm -f "$ready"
    "$wm_state" "$ready" </dev/null >/dev/null 2>&1 &
    wm_state_pid=$!
    for _ in $(seq 200); do [ -f "$ready" ] && break; sleep 0.05; done
    rm -f "$ready"
  fi
fi

if [ "$display_only" = 0 ]; then
  make_prefix
  # Debian's wineserver ends as soon as its last program does; the one that
  # made the prefix, or a run's that was just killed, has to be gone before
  # ours can start. A server still ending refuses ours: try again.
  for attempt in 1 2 3; do
    timeout 60 "$wineserver" -w
    detached "$wineserver" -p && break
    [ $attempt = 3 ] && echo "with-test-env: a wineserver already runs for $WINEPREFIX; the tests share it" >&2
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
