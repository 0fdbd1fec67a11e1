#!/usr/bin/env bash
# Installs, builds and starts the program under Wine. Without a display it
# runs in a virtual one (Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/build.sh" "$build"
exec "$root/scripts/wine-run.sh" "$build" "$build/app/Quillet.exe" "$@"
