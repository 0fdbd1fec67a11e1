#!/usr/bin/env bash
# Installs, builds and runs every test under Wine, once. Extra arguments go to
# ctest.
#
# Each test that runs at the same time as others has a slot of its own: an
# Xvfb display, a desktop and a copy of the Wine prefix with its own server
# (scripts/with-test-env.sh), handed out by CTest's resource allocation. No
# test sees another's windows, foreground, pointer, clipboard or registry, so
# a test that fails is reported as failed, never run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/build.sh" "$build"
# The test programs spend most of their time waiting on Wine and their
# windows: a small machine still runs four at once.
jobs=$(nproc)
[ "$jobs" -lt 4 ] && jobs=4
slots_file=$build/test-slots.json
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"slots": ['
  for ((i = 0; i < jobs; i++)); do
    [ $i -gt 0 ] && printf ', '
    printf '{"id": "%d", "slots": 1}' "$i"
  done
  printf ']}]}\n'
} >"$slots_file"
QUILLET_SLOTS=$jobs "$root/scripts/with-test-env.sh" "$build" \
  ctest --test-dir "$build" -j "$jobs" --resource-spec-file "$slots_file" --output-on-failure --timeout 1200 "$@"
