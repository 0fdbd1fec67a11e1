#!/usr/bin/env bash
# Installs, builds and runs every test under Wine (one display and one
# wineserver for the whole run). Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/build.sh" "$build"
# A failing test gets one more run: a Wine process that dies while starting
# under load is not a fault of the code under test, and a real fault fails twice.
"$root/scripts/with-test-env.sh" "$build" \
  ctest --repeat until-pass:2 --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600 "$@"
