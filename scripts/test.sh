#!/usr/bin/env bash
# Installs, builds and runs every test under Wine (one display and one
# Wine session for the whole run). Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/build.sh" "$build"
# The test programs spend most of their time waiting on Wine and their
# windows: a small machine still runs four at once.
jobs=$(nproc)
[ "$jobs" -lt 4 ] && jobs=4
# The programs share one desktop: another program's window, activation or
# real mouse can still spoil a screen reading or a press now and then. A
# suite that fails runs once more; a fault of the code fails both times.
"$root/scripts/with-test-env.sh" "$build" \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 --repeat until-pass:2 "$@"
