# The Wine setup of one build tree, shared by wine-run.sh and with-test-env.sh.
# Sourced with $build set to the build tree. QUILLET_WINE_DIR: another folder
# for the prefix and its files (a test that needs a Wine session of its own).
# Wine maps Windows file names to the host's through the locale's character
# set: without a UTF-8 one (a machine with no locale set), names outside ASCII
# cannot be made.
if [ "$(LC_ALL= locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LC_ALL=C.UTF-8
fi
wdir=${QUILLET_WINE_DIR:-$build/wine}
mkdir -p "$wdir"
# Wine's own messages are off, but for its memory manager's errors: they are
# the only word when Wine cannot lay out a new process and it ends at once.
export WINEPREFIX=$wdir/prefix WINEARCH=win64 WINEDEBUG=-all,err+virtual
# No Mono or Gecko installer dialogs. Nothing here needs Mono; the help
# viewer draws its topics with mshtml, but mshtml's engine (Wine's Gecko) is
# in no package registry this project uses, and with mshtml on Wine stops at
# a dialog offering to download it.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# The process of this prefix's Wine server, found by its folder (named after
# the prefix's device and inode), for benchmarks that count its time.
wineserver_pid() {
  local dev ino p
  read -r dev ino <<<"$(stat -c '%D %i' "$WINEPREFIX" 2>/dev/null)" || return 1
  local dir cwd
  dir=$(printf 'server-%x-%x' "$((16#$dev))" "$ino")
  for p in $(pgrep -x wineserver64; pgrep -x wineserver); do
    cwd=$(readlink "/proc/$p/cwd" 2>/dev/null)
    [ "${cwd##*/}" = "$dir" ] && { echo "$p"; return 0; }
  done
  return 1
}

# Runs a command with stdin, stdout and stderr on /dev/null and every other
# inherited descriptor closed. Wine's server, its services and its desktop
# outlive the program that started them and keep whatever it had open: a
# test's output pipe held that way keeps ctest waiting long after the test.
detached() {
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done
    exec "$@"
  ) </dev/null >/dev/null 2>&1
}

# session_processes PREFIX: the running Wine processes of the prefix (its
# server, services and programs), one id a line.
session_processes() {
  local proc exe
  for proc in /proc/[0-9]*; do
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    case ${exe##*/} in wine*) ;; *) continue ;; esac
    tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$1" && echo "${proc#/proc/}"
  done
  return 0
}

# clone_prefix TEMPLATE DEST: a copy of a made prefix in seconds, not a
# wineboot. Its Windows folder is hard-linked (Wine replaces the files it
# changes there, never writes into them); the registry, the stamps and the
# user folders, which Wine writes in place, are copied.
clone_prefix() {
  local template=$1 dest=$2 file
  rm -rf "$dest"
  mkdir -p "$(dirname "$dest")"
  cp -al "$template" "$dest" || return 1
  for file in "$template"/*.reg "$template"/.quillet-*; do
    [ -e "$file" ] || continue
    cp --remove-destination -p "$file" "$dest/" || return 1
  done
  rm -rf "$dest/drive_c/users"
  cp -a "$template/drive_c/users" "$dest/drive_c/users"
}

# Makes the prefix once, under a lock, so that parallel callers share it.
make_prefix() {
  make_base_prefix
  wine_fonts
  quiet_crashes
  window_management
  add_test_printer
}

make_base_prefix() {
  [ -f "$WINEPREFIX/.quillet-ready" ] && return 0
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.quillet-ready" ]; then
      detached "$wine" wineboot -i
      for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
        detached "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /t REG_SZ /d "${pair#*=}" /f
      done
      touch "$WINEPREFIX/.quillet-ready"
    fi
  ) 9>"$wdir/prefix.lock"
}

# Wine's own fonts (Debian's fonts-wine: Marlett for the caption buttons and
# frame glyphs, Tahoma, the bitmap system fonts) lie in Wine's data folder,
# which this Wine does not read: the prefix's Fonts folder links to them.
wine_fonts() {
  [ -f "$WINEPREFIX/.quillet-fonts" ] && return 0
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.quillet-fonts" ]; then
      local fonts=$WINEPREFIX/drive_c/windows/Fonts file
      mkdir -p "$fonts"
      for file in /usr/share/wine/fonts/*; do
        [ -e "$file" ] && ln -sf "$file" "$fonts/"
      done
      [ -e "$fonts/marlett.ttf" ] && touch "$WINEPREFIX/.quillet-fonts"
    fi
  ) 9>"$wdir/prefix.lock"
}

# A crashing program prints its backtrace and ends instead of waiting on
# Wine's crash dialog, which nobody closes in a test run.
quiet_crashes() {
  [ -f "$WINEPREFIX/.quillet-quiet-crashes" ] && return 0
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.quillet-quiet-crashes" ]; then
      detached "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
        touch "$WINEPREFIX/.quillet-quiet-crashes"
    fi
  ) 9>"$wdir/prefix.lock"
}

# A display without a window manager (Xvfb) makes Wine wait 2 s for one on
# every top-level window it hides or destroys, unless the window-state keeper
# runs (with-test-env.sh). A caller whose program runs alone on such a display
# may set QUILLET_NO_WM=1 instead, and Wine places and stacks its windows
# itself; the test slots keep them managed, with the keeper.
# The stamp holds the mode the prefix is in.
window_management() {
  local mode=Y stamp=$WINEPREFIX/.quillet-managed
  [ "${QUILLET_NO_WM:-0}" = 1 ] && mode=N
  [ "$(cat "$stamp" 2>/dev/null)" = "$mode" ] && return 0
  (
    flock 9
    if [ "$(cat "$stamp" 2>/dev/null)" != "$mode" ]; then
      detached "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$mode" /f &&
        echo "$mode" >"$stamp"
    fi
  ) 9>"$wdir/prefix.lock"
}

# The tests' printer ("Quillet PostScript" on Wine's PostScript driver, the
# default printer), added once the build has its program; a stamp of its own,
# so that prefixes made before it get the printer too.
add_test_printer() {
  local stamp=$WINEPREFIX/.quillet-printer adder=$build/quillet_add_test_printer.exe
  [ -f "$stamp" ] && return 0
  [ -f "$adder" ] || return 0
  (
    flock 9
    if [ ! -f "$stamp" ]; then
      if "$wine" "$adder" </dev/null >"$wdir/add-printer.log" 2>&1 9>&-; then
        touch "$stamp"
      else
        echo "wine-env: adding the test printer failed:" >&2
        cat "$wdir/add-printer.log" >&2
      fi
    fi
  ) 9>"$wdir/prefix.lock"
}
