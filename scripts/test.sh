#!/usr/bin/env bash
# Installs, builds and runs every test under Wine (one display and one
# Wine session for the whole run). Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/build.sh" "$build"
"$root/scripts/with-test-env.sh" "$build" \
  ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600 "$@"
