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
"$root/scripts/with-test-env.sh" "$build" \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 "$@"
