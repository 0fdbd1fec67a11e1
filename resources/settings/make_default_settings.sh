#!/usr/bin/env bash
# Makes the bars' default layouts default_800.reg and default_1024.reg
# (resources 1001 and 1002) beside this script: the program's layout writer
# runs on a display of each width, in a Wine session of its own.
# Usage: resources/settings/make_default_settings.sh BUILD_DIR
# (no test run may be using BUILD_DIR's Wine session meanwhile)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
cmake --build "$build" --target quillet_default_settings
for size in 800x600 1024x768; do
  width=${size%x*}
  env -u DISPLAY QUILLET_SCREEN="${size}x24" bash "$root/scripts/with-test-env.sh" "$build" \
    bash "$root/scripts/wine-run.sh" "$build" "$build/app/quillet_default_settings.exe" "Z:${here//\//\\}\\default_$width.reg"
  echo "wrote $here/default_$width.reg"
done
