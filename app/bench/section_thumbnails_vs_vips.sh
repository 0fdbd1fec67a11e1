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
# file cache). Prints every pair, the medians and the ratio of the medians
# (goal: 1.2).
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
winpath="Z:${folder//\//\\}"
log=$run/thumbnails.log
out=$run/vips
mkdir -p "$out"

# Milliseconds until the pane showed the last thumbnail, one cold load.
pane_ms() {
  local line
  line=$("$wine" "$build/app/bench/pictures_pane_bench.exe" "$pictures" "$winpath" 1 quick </dev/null 2>&1 | tr -d '\r' |
    grep '^run 1:')
  [ -n "$line" ] || { echo "the pictures pane bench printed no load" >&2; exit 1; }
  grep -q '; 0 items without their thumbnail' <<<"$line" || { echo "items were left without a thumbnail: $line" >&2; exit 1; }
  sed -E 's/.* shown ([0-9.]+) ms; .*/\1/' <<<"$line"
}

# Milliseconds JOBS vipsthumbnail processes take for the section's files.
vips_ms() {
  local start end
  rm -f "$out"/*.jpg
  start=$(date +%s%N)
  for ((i = 0; i < pictures; i++)); do echo "$folder/picture$i.jpg"; done |
    xargs -P "$jobs" -n $(((pictures + jobs - 1) / jobs)) vipsthumbnail --size 128 -o "$out/%s.jpg"
  end=$(date +%s%N)
  [ "$(ls "$out" | wc -l)" = "$pictures" ] || { echo "vipsthumbnail made $(ls "$out" | wc -l) thumbnails, not $pictures" >&2; exit 1; }
  echo $(((end - start) / 1000000))
}

echo "warming up (the pictures are written once, into $folder)" | tee "$log"
pane_ms >/dev/null || exit 1
vips_ms >/dev/null || exit 1

pane=() vips=()
for ((r = 1; r <= rounds; r++)); do
  if ((r % 2)); then
    sync; p=$(pane_ms) || exit 1
    sync; v=$(vips_ms) || exit 1
  else
    sync; v=$(vips_ms) || exit 1
    sync; p=$(pane_ms) || exit 1
  fi
  pane+=("$p") vips+=("$v")
  printf 'round %d: the pane %.0f ms, vipsthumbnail x%d %.0f ms, ratio %.2f\n' "$r" "$p" "$jobs" "$v" \
    "$(echo "$p / $v" | bc -l)" | tee -a "$log"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mp=$(median "${pane[@]}") mv=$(median "${vips[@]}")
printf 'median of %d rounds, %d pictures: the pane %.0f ms, vipsthumbnail x%d %.0f ms, ratio %.2f (goal: 1.2)\n' \
  "$rounds" "$pictures" "$mp" "$jobs" "$mv" "$(echo "$mp / $mv" | bc -l)" | tee -a "$log"
