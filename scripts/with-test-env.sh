#!/usr/bin/env bash
# Runs a command with one Xvfb display and one persistent wineserver for its
# whole duration, so that every Wine process of a test run shares them.
# Usage: scripts/with-test-env.sh BUILD_DIR COMMAND [ARGS...]
set -u
build=$(cd "$1" && pwd); shift
wdir=$build/wine
mkdir -p "$wdir"
export WINEPREFIX=$wdir/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

xvfb_pid=
# QUILLET_DISPLAY_ONLY: a display for one program, leaving the wineserver
# alone (other programs of the same prefix may be running on it).
display_only=${QUILLET_DISPLAY_ONLY:-0}
cleanup() {
  [ "$display_only" = 1 ] || "$wineserver" -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  dfile=$(mktemp "$wdir/display.XXXXXX")
  Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 8>"$dfile" &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$dfile" ] && break; sleep 0.05; done
  [ -s "$dfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$dfile"); rm -f "$dfile"
fi

if [ "$display_only" = 0 ]; then
  # Make the prefix before the server starts, then keep the server up.
  "$(dirname "$0")/wine-run.sh" "$build" cmd /c exit 0 >/dev/null 2>&1
  "$wineserver" -p
fi
"$@"
