#!/usr/bin/env bash
# Times the program's start to a settled main window beside Wine's notepad,
# in the same Wine prefix and session, the two in turn, and prints each run
# and the medians. "Settled": the screen stays still for a second after its
# last change (scripts/x-settled.c; a blinking caret does not count); the
# time is from the process's start to that last change. A second figure for
# the program, "ready", leaves out the splash's going: the main window ready
# and painted, which the splash's fixed display time may come after.
# Usage: app/bench/startup_bench.sh [BUILD_DIR] [RUNS] [dialog|new] [kept|fresh]
#   dialog: the start shows the welcome dialog (the default start-up mode);
#   new: the start makes a new report;
#   kept: the settings a closed program stores (bars, docking, placement):
#   one start making a new report is closed as by its user first
#   (close_by_user.exe), since the counted starts are killed and store
#   nothing; fresh: they are removed before each start, as at a first start.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-7}
mode=${3:-dialog}
state=${4:-kept}
if [ -z "${QUILLET_STARTUP_BENCH_INSIDE:-}" ]; then
  mkdir -p "$build/wine"
  cc -O2 -o "$build/wine/x-settled" "$root/scripts/x-settled.c" -lX11
  unset DISPLAY
  QUILLET_STARTUP_BENCH_INSIDE=1 exec "$root/scripts/with-test-env.sh" "$build" bash "$0" "$build" "$runs" "$mode" "$state"
fi
. "$root/scripts/wine-env.sh"
case $mode in
  dialog) value=4 ;;
  new) value=3 ;;
  *) echo "startup_bench: the mode is dialog or new" >&2; exit 2 ;;
esac
mode_key() { "$wine" reg add 'HKCU\Software\Quorvan\Tessaform Quillet' /v StartUpMode /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
if [ "$state" = kept ]; then
  mode_key 3
  "$wine" "$build/app/Quillet.exe" >/dev/null 2>&1 &
  started=$!
  "$wine" "$build/app/bench/close_by_user.exe" || { echo "startup_bench: the program was not closed" >&2; kill $started; exit 1; }
  wait $started || true
fi
mode_key "$value"
settled() { "$build/wine/x-settled" "$@"; }
# A killed start leaves the cache files it made (the installed templates'
# pictures): hundreds after a few benchmarks, which no user's folder holds
# and which Wine reads whole at every new name. Gone before each start.
leftovers() { rm -f "$WINEPREFIX"/drive_c/users/*/AppData/Local/ImagesCache/_QZ_Files_*; }
forget() {
  leftovers
  [ "$state" = fresh ] && "$wine" reg delete 'HKCU\Software\Quorvan\Tessaform Quillet\Quorvan' /f >/dev/null 2>&1
  true
}
# A first start of each, not counted: Wine's files and fonts in the cache.
forget
settled -s 60000 1000 "$wine" "$build/app/Quillet.exe" >/dev/null || true
settled 60000 1000 "$wine" notepad >/dev/null || true
program=() ready=() notepad=()
for ((r = 0; r < runs; r++)); do
  forget
  read -r p pr < <(settled -s 60000 1000 "$wine" "$build/app/Quillet.exe") || true
  n=$(settled 60000 1000 "$wine" notepad) || true
  printf 'run %d: Quillet %s ms (ready %s ms), notepad %s ms\n' $((r + 1)) "$p" "${pr:-}" "$n"
  [ "$p" != timeout ] && [ "$n" != timeout ] && program+=("$p") ready+=("$pr") notepad+=("$n")
done
[ ${#program[@]} -gt 0 ] || { echo "no run settled" >&2; exit 1; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mp=$(median "${program[@]}") mr=$(median "${ready[@]}") mn=$(median "${notepad[@]}")
printf 'median (%s, %s settings): Quillet %.0f ms, notepad %.0f ms, ratio %.2f; ready without the splash %.0f ms, ratio %.2f\n' \
  "$mode" "$state" "$mp" "$mn" "$(echo "$mp / $mn" | bc -l)" "$mr" "$(echo "$mr / $mn" | bc -l)"
