#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine with a prefix kept in the build tree.
# Usage: scripts/wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
# Used by CTest as the cross-compiling emulator; starts its own Xvfb when no
# display is set, so a single test can be run by hand as well.
set -u
build=$(cd "$1" && pwd); shift

# In a test run of slots (with-test-env.sh), the program runs on the display
# and the prefix of the slot CTest handed its test (or QUILLET_SLOT).
if [ -n "${QUILLET_SLOT_ROOT:-}" ]; then
  slot=${QUILLET_SLOT:-}
  if [ -z "$slot" ] && [[ "${CTEST_RESOURCE_GROUP_0_SLOTS:-}" =~ id:([0-9]+) ]]; then
    slot=${BASH_REMATCH[1]}
  fi
  if [ -z "$slot" ] || [ ! -f "$QUILLET_SLOT_ROOT/$slot/display" ]; then
    echo "wine-run: $1 has no test slot (its test needs the property RESOURCE_GROUPS slots:1)" >&2
    exit 1
  fi
  export QUILLET_WINE_DIR=$QUILLET_SLOT_ROOT/$slot
  DISPLAY=$(cat "$QUILLET_SLOT_ROOT/$slot/display")
  export DISPLAY
fi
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
# Every test program prints before it runs a case: a failure with no output
# at all is said plainly (exit 66 is the loader's STATUS_DLL_INIT_FAILED). It
# is a failure like any other, never run again.
[ "$status" != 0 ] && [ ! -s "$output" ] && echo "wine-run: $1 printed nothing and exited $status"
# A program that crashed ends once Wine's debugger has printed its backtrace,
# and its exit status can then say 0: the crash is a failure.
if [ "$status" = 0 ] && grep -q '^wine: Unhandled ' "$output"; then
  echo "wine-run: $1 crashed (above), though it exited 0"
  status=1
fi
# A test program that stops before its cases have all run (a quit or exit
# taken from inside a case) has not passed them, whatever it exits with.
if [ "$status" = 0 ] && grep -q '^\[==========\] Running ' "$output" && ! grep -q '^\[==========\] .* ran\.' "$output"; then
  echo "wine-run: $1 ended before its tests did"
  status=1
fi
exit "$status"
