#!/usr/bin/env bash
# Starts the program under Wine, after installing and building what is
# missing or out of date. Without a display it runs in a virtual one (Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
# A tree already set up and built starts at once, without a word.
if ! [ -f "$build/app/Quillet.exe" ] || ! [ -f "$build/build.ninja" ] ||
  [ "$(ninja -C "$build" -n Quillet 2>/dev/null | tail -n1)" != "ninja: no work to do." ]; then
  "$root/scripts/build.sh" "$build"
fi
exec "$root/scripts/wine-run.sh" "$build" "$build/app/Quillet.exe" "$@"
