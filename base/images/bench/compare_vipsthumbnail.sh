#!/usr/bin/env bash
# Times 40 camera-sized thumbnails made by the program's thumbnail pool (one
# thread a core, in one Wine process) beside eight parallel vipsthumbnail
# processes on the same files, in turn, and prints every run and the
# medians. The pool's time is its own (the work, without Wine's start), and
# so is vipsthumbnail's (its eight processes, started to finished).
# Usage: base/images/bench/compare_vipsthumbnail.sh [BUILD_DIR] [RUNS] [PICTURES]
# Needs vipsthumbnail (Debian's libvips-tools, which scripts/setup.sh installs).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
pictures=${3:-40}
command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail is missing: apt-get install libvips-tools" >&2; exit 1; }
work=$(mktemp -d /tmp/quillet-thumbnails.XXXXXX)
trap 'rm -rf "$work"' EXIT
winpath="Z:${work//\//\\}"
bench=$build/base/images/bench/imagelib_bench.exe
"$root/scripts/wine-run.sh" "$build" "$bench" write "$winpath" "$pictures" >/dev/null
mkdir -p "$work/out"
pool=() vips=()
for ((r = 0; r < runs; r++)); do
  line=$("$root/scripts/wine-run.sh" "$build" "$bench" pool "$winpath" "$pictures" | grep 'thumbnail pool')
  p=$(sed -E 's/.* in ([0-9.]+) s.*/\1/' <<<"$line")
  start=$(date +%s.%N)
  ls "$work"/picture*.jpg | xargs -P 8 -n $(((pictures + 7) / 8)) vipsthumbnail --size 128 -o "$work/out/%s.jpg"
  end=$(date +%s.%N)
  v=$(echo "$end - $start" | bc -l)
  pool+=("$p") vips+=("$v")
  printf 'run %d: pool %.2f s, vipsthumbnail x8 %.2f s, ratio %.2f\n' $((r + 1)) "$p" "$v" "$(echo "$p / $v" | bc -l)"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mp=$(median "${pool[@]}") mv=$(median "${vips[@]}")
printf 'median: pool %.2f s, vipsthumbnail x8 %.2f s, ratio %.2f\n' "$mp" "$mv" "$(echo "$mp / $mv" | bc -l)"
