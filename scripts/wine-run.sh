#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine with a prefix kept in the build tree.
# Usage: scripts/wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
# Used by CTest as the cross-compiling emulator; starts its own Xvfb when no
# display is set, so a single test can be run by hand as well.
set -u
build=$(cd "$1" && pwd); shift
wdir=$build/wine
mkdir -p "$wdir"

export WINEPREFIX=$wdir/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

# Without a display, run inside a display and wineserver of our own.
if [ -z "${DISPLAY:-}" ]; then
  QUILLET_DISPLAY_ONLY=1 exec "$(dirname "$0")/with-test-env.sh" "$build" "$0" "$build" "$@"
fi

# The prefix is made once, under a lock, so that parallel tests share it.
if [ ! -f "$WINEPREFIX/.quillet-ready" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.quillet-ready" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /t REG_SZ /d "${pair#*=}" /f >/dev/null 2>&1
      done
      touch "$WINEPREFIX/.quillet-ready"
    fi
  ) 9>"$wdir/prefix.lock"
fi

"$wine" "$@"
exit $?
