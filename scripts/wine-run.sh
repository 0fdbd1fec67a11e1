#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine with a prefix kept in the build tree.
# Usage: scripts/wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
# Used by CTest as the cross-compiling emulator; starts its own Xvfb when no
# display is set, so a single test can be run by hand as well.
set -u
build=$(cd "$1" && pwd); shift
. "$(dirname "$0")/wine-env.sh"

# Without a display, run inside a display and wineserver of our own.
if [ -z "${DISPLAY:-}" ]; then
  QUILLET_DISPLAY_ONLY=1 exec "$(dirname "$0")/with-test-env.sh" "$build" "$0" "$build" "$@"
fi

make_prefix

output=$(mktemp "$wdir/output.XXXXXX")
trap 'rm -f "$output"' EXIT

# Both streams pass through unchanged; their copy only tells whether there was any output.
run() {
  : >"$output"
  { "$wine" "$@" 2>&1 >&3 3>&- | tee -a "$output" >&2; return "${PIPESTATUS[0]}"; } 3>&1 | tee -a "$output"
  return "${PIPESTATUS[0]}"
}

run "$@"
status=$?
if [ "$status" != 0 ] && [ ! -s "$output" ]; then
  # Every test program prints before it runs a case, so a failure with no
  # output at all means Wine never got the program going (exit 66 is the
  # loader's STATUS_DLL_INIT_FAILED; other codes were seen under load). A
  # program that truly fails before main fails the second run too.
  echo "wine-run: Wine failed to start $1 (exit $status), running it again"
  run "$@"
  status=$?
  [ "$status" != 0 ] && [ ! -s "$output" ] && echo "wine-run: $1 printed nothing and exited $status"
elif [ "$status" != 0 ] && grep -q "^Inconsistency detected by ld.so: dl-fini.c" "$output"; then
  # The host loader's assertion while Wine's own process tears down, after the
  # program ended: Wine failed, not the program, so it runs once more.
  echo "wine-run: Wine's host loader failed while $1 exited (exit $status), running it again"
  run "$@"
  status=$?
fi
exit "$status"
