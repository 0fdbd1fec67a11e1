#!/usr/bin/env bash
# The thumbnails of a section of camera photos, shown in the pictures pane
# after the section is chosen, against JOBS vipsthumbnail processes making
# 128-pixel thumbnails of the same files side by side, in pairs, each going
# first every other round. The pane's time runs from the refill that a
# click on the section starts until the last thumbnail is painted in the
# list, in a program already running (the pictures pane bench,
# pictures_pane_bench.exe, one cold load a process, in a Wine session and
# an Xvfb display of the bench's own); vipsthumbnail's from the start of
# its first process to the end of its last. `sync` goes before each timed
# step; the files are read once before the first (both read them from the
# file cache). Beside each time, the processor time it cost: the program's
# process from the click to the last thumbnail, with the Wine server's and
# the X server's over the thumbnails' arrival; vipsthumbnail's processes'.
# Prints every pair, the medians and the ratio of the medians (goal: 1.2).
# Usage: app/bench/section_thumbnails_vs_vips.sh [BUILD_DIR] [ROUNDS] [PICTURES] [JOBS]
# Needs vipsthumbnail (Debian's libvips-tools, which scripts/setup.sh
# installs). The pictures are written once into build/bench/camera-pictures
# and kept.
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
rounds=${2:-5}
pictures=${3:-200}
jobs=${4:-6}
run=$build/bench/section-thumbnails
folder=$build/bench/camera-pictures
if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail is missing: apt-get install libvips-tools" >&2; exit 1; }
  mkdir -p "$folder"
  . "$src/scripts/e2e-session.sh"
  own_session "$build" "$run" 1280x800x24 bash "$0" "$build" "$rounds" "$pictures" "$jobs"
  exit
fi

. "$src/scripts/wine-env.sh"
. "$src/scripts/session-cpu.sh"
. "$src/scripts/e2e-session.sh"
host_tool "$build" whole-cost || { echo "cannot build scripts/whole-cost.c" >&2; exit 1; }
winpath="Z:${folder//\//\\}"
log=$run/thumbnails.log
out=$run/vips
mkdir -p "$out"

# "WALL PROCESS X WINE": milliseconds until the pane showed the last
# thumbnail, one cold load, and the processor time it cost.
pane_ms() {
  local line
  line=$(QUILLET_BENCH_SERVER_PIDS="${QUILLET_X_PID:-0} $(session_server_pid)" \
    "$wine" "$build/app/bench/pictures_pane_bench.exe" "$pictures" "$winpath" 1 quick </dev/null 2>&1 | tr -d '\r' |
    grep '^run 1:')
  [ -n "$line" ] || { echo "the pictures pane bench printed no load" >&2; exit 1; }
  grep -q '; 0 items without their thumbnail' <<<"$line" || { echo "items were left without a thumbnail: $line" >&2; exit 1; }
  sed -E 's/.* shown ([0-9.]+) ms; .*X server ([0-9.-]+) ms, Wine server ([0-9.-]+) ms.*the process ([0-9.]+) ms.*/\1 \4 \2 \3/' <<<"$line"
}

# "WALL CPU": milliseconds JOBS vipsthumbnail processes take for the
# section's files, and their processor time.
vips_ms() {
  rm -f "$out"/*.jpg
  for ((i = 0; i < pictures; i++)); do echo "$folder/picture$i.jpg"; done >"$run/files"
  "$build/wine/whole-cost" -o "$run/vips-cost" \
    xargs -a "$run/files" -P "$jobs" -n $(((pictures + jobs - 1) / jobs)) vipsthumbnail --size 128 -o "$out/%s.jpg"
  [ "$(ls "$out" | wc -l)" = "$pictures" ] || { echo "vipsthumbnail made $(ls "$out" | wc -l) thumbnails, not $pictures" >&2; exit 1; }
  awk '{print $1, $2}' "$run/vips-cost"
}

echo "warming up (the pictures are written once, into $folder)" | tee "$log"
pane_ms >/dev/null || exit 1
vips_ms >/dev/null || exit 1

pane=() vips=() pane_cpu=() vips_cpu=()
for ((r = 1; r <= rounds; r++)); do
  if ((r % 2)); then
    sync; pf=$(pane_ms) || exit 1
    sync; vf=$(vips_ms) || exit 1
  else
    sync; vf=$(vips_ms) || exit 1
    sync; pf=$(pane_ms) || exit 1
  fi
  read -r p pp px pw <<<"$pf"
  read -r v vc <<<"$vf"
  pane+=("$p") vips+=("$v") pane_cpu+=("$(echo "$pp + $px + $pw" | bc -l)") vips_cpu+=("$vc")
  printf 'round %d: the pane %.0f ms (processor: the program %.0f ms, the X server %.0f ms, the Wine server %.0f ms), vipsthumbnail x%d %.0f ms (processor %.0f ms), ratio %.2f\n' \
    "$r" "$p" "$pp" "$px" "$pw" "$jobs" "$v" "$vc" "$(echo "$p / $v" | bc -l)" | tee -a "$log"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mp=$(median "${pane[@]}") mv=$(median "${vips[@]}") mpc=$(median "${pane_cpu[@]}") mvc=$(median "${vips_cpu[@]}")
printf 'median of %d rounds, %d pictures: the pane %.0f ms, vipsthumbnail x%d %.0f ms, ratio %.2f (goal: 1.2); processor time %.0f ms against %.0f ms, ratio %.2f\n' \
  "$rounds" "$pictures" "$mp" "$jobs" "$mv" "$(echo "$mp / $mv" | bc -l)" "$mpc" "$mvc" "$(echo "$mpc / $mvc" | bc -l)" | tee -a "$log"
