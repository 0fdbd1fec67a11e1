# Runs a script in a display and a Wine session of its own, on a fresh prefix:
# no other test can take its foreground, clipboard or registry, and the program
# starts as on a new machine. Sourced by the end-to-end suites and the README
# screenshots with $src set.
#
# A prefix takes a minute to make (wineboot), so the build tree keeps one
# template prefix (fonts and the tests' printer included), made once under a
# lock; each run gets a copy of it (clone_prefix).

# own_session BUILD RUN_DIR SCREEN COMMAND...: RUN_DIR is emptied first.
own_session() {
  local build=$1 run=$2 screen=$3
  shift 3
  rm -rf "$run"
  mkdir -p "$run/wine"
  # QUILLET_WM=openbox: under a window manager, the prefix's windows managed;
  # else without one.
  local no_wm=1
  [ "${QUILLET_WM:-}" = openbox ] && no_wm=0
  (
    # Its copies run on displays of their own.
    export QUILLET_WINE_DIR=$build/e2e/template QUILLET_NO_WM=1
    . "$src/scripts/wine-env.sh"
    make_prefix
    timeout 60 "$wineserver" -w
    clone_prefix "$WINEPREFIX" "$run/wine/prefix"
  ) || return 1
  env -u DISPLAY QUILLET_E2E_INNER=1 QUILLET_NO_WM=$no_wm QUILLET_WINE_DIR="$run/wine" QUILLET_SCREEN="$screen" \
    bash "$src/scripts/with-test-env.sh" "$build" "$@"
}

# host_tool BUILD NAME [LIBRARY...]: scripts/NAME.c built for this machine
# into BUILD/wine/NAME, when missing or older than its source or a header
# beside it; under a lock, as suites running at once share the build tree.
host_tool() {
  local build=$1 name=$2
  shift 2
  mkdir -p "$build/wine"
  (
    flock 9
    local out=$build/wine/$name header
    local stale=0
    [ -x "$out" ] && [ ! "$src/scripts/$name.c" -nt "$out" ] || stale=1
    for header in "$src"/scripts/*.h; do [ "$header" -nt "$out" ] && stale=1; done
    [ $stale = 0 ] || { cc -O2 -o "$out.tmp" "$src/scripts/$name.c" "$@" && mv "$out.tmp" "$out"; }
  ) 9>"$build/wine/host-tools.lock"
}

# bench_session BUILD RUN_DIR TOOL ARGS...: for a bench script. Outside a
# session: builds scripts/TOOL.c for this machine into BUILD/wine, runs the
# calling script with BUILD and ARGS in a session of its own (1280x800) and
# exits with it. Inside that session: returns.
bench_session() {
  [ -n "${QUILLET_E2E_INNER:-}" ] && return 0
  local build=$1 run=$2 tool=$3
  shift 3
  host_tool "$build" "$tool" || exit 1
  own_session "$build" "$run" 1280x800x24 bash "$0" "$build" "$@"
  exit
}

# own_setup_session BUILD RUN_DIR openbox|bare SCREEN COMMAND...: own_session
# under openbox (the prefix's windows managed) or without a window manager.
own_setup_session() {
  local build=$1 run=$2 setup=$3
  shift 3
  case $setup in
    openbox) export QUILLET_WM=openbox ;;
    bare) unset QUILLET_WM ;;
    *) echo "$(basename "$0"): the set-up is openbox or bare, not $setup" >&2; return 2 ;;
  esac
  own_session "$build" "$run" "$@"
}

# Milliseconds of processor time the given processes have spent so far (a
# process gone counts nothing).
cpu_ms() {
  local pid total=0 fields
  for pid in "$@"; do
    fields=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null) || continue
    total=$((total + $(awk '{print $12 + $13}' <<<"$fields")))
  done
  echo $((total * 1000 / $(getconf CLK_TCK)))
}
