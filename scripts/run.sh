#!/usr/bin/env bash
# Starts the program under Wine. A tree not yet set up and built is set up and
# built first; a built one is only brought up to date, without a word when
# nothing changed. Without a display it runs in a virtual one (Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ -f "$build/build.ninja" ] && [ -f "$build/app/Quillet.exe" ] && command -v ninja >/dev/null; then
  ninja -C "$build" Quillet | { grep -v -E '^ninja: (Entering directory|no work to do)|Re-checking globbed directories' || true; }
  [ "${PIPESTATUS[0]}" = 0 ] || exit 1
else
  "$root/scripts/build.sh" "$build"
fi
exec "$root/scripts/wine-run.sh" "$build" "$build/app/Quillet.exe" "$@"
