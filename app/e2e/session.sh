# Runs a script in a display and a Wine session of its own, on a fresh prefix:
# no other test can take its foreground, clipboard or registry, and the program
# starts as on a new machine. Sourced by the end-to-end scenario and the README
# screenshots with $src set.
#
# A prefix takes a minute to make (wineboot), so the build tree keeps one
# template prefix (fonts and the tests' printer included), made once under a
# lock; each run gets a copy whose Windows folder is hard-linked (Wine replaces
# the files it changes, never writes into them) and whose registry is copied.

# own_session BUILD RUN_DIR SCREEN COMMAND...: RUN_DIR is emptied first.
own_session() {
  local build=$1 run=$2 screen=$3
  shift 3
  rm -rf "$run"
  mkdir -p "$run/wine"
  (
    # Its copies run on displays of their own, without a window manager.
    export QUILLET_WINE_DIR=$build/e2e/template QUILLET_NO_WM=1
    . "$src/scripts/wine-env.sh"
    make_prefix
    timeout 60 "$wineserver" -w
  ) || return 1
  local template=$build/e2e/template/prefix
  cp -al "$template" "$run/wine/prefix" || return 1
  local file
  for file in "$template"/*.reg "$template"/.quillet-*; do
    cp --remove-destination -p "$file" "$run/wine/prefix/" || return 1
  done
  rm -rf "$run/wine/prefix/drive_c/users"
  cp -a "$template/drive_c/users" "$run/wine/prefix/drive_c/users" || return 1
  env -u DISPLAY QUILLET_E2E_INNER=1 QUILLET_NO_WM=1 QUILLET_WINE_DIR="$run/wine" QUILLET_SCREEN="$screen" \
    bash "$src/scripts/with-test-env.sh" "$build" "$@"
}
