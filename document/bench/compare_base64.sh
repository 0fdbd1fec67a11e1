#!/usr/bin/env bash
# Saves and loads a document of embedded pictures (picture_doc_bench) beside
# its anchor on as many bytes, in turn, and prints every run and the medians:
# saving against `base64 pictures > text && cp text copy`, loading against
# `base64 -d text > bytes && cp bytes copy` (the document's text turned back
# into the pictures, which the image cache then holds). The bench's times are
# its own (the save and the load, without Wine's start), the anchors' whole
# commands.
# Usage: document/bench/compare_base64.sh [BUILD_DIR] [RUNS] [PICTURES] [MEGABYTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
pictures=${3:-200}
megabytes=${4:-4}
work=$(mktemp -d /tmp/quillet-base64.XXXXXX)
trap 'rm -rf "$work"' EXIT
bench=$build/document/bench/picture_doc_bench.exe
head -c $((pictures * megabytes * 1024 * 1024)) /dev/urandom >"$work/pictures.bin"
seconds() { local start=$1 end; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
saves=() loads=() encodes=() decodes=()
for ((r = 0; r < runs; r++)); do
  line=$("$root/scripts/wine-run.sh" "$build" "$bench" "$pictures" "$megabytes" | grep '^save ')
  s=$(sed -E 's/^save ([0-9.]+) s.*/\1/' <<<"$line")
  l=$(sed -E 's/.*load ([0-9.]+) s.*/\1/' <<<"$line")
  start=$(date +%s.%N)
  base64 "$work/pictures.bin" >"$work/text" && cp "$work/text" "$work/text-copy"
  e=$(seconds "$start")
  start=$(date +%s.%N)
  base64 -d "$work/text" >"$work/bytes" && cp "$work/bytes" "$work/bytes-copy"
  d=$(seconds "$start")
  rm -f "$work/text" "$work/text-copy" "$work/bytes" "$work/bytes-copy"
  saves+=("$s") loads+=("$l") encodes+=("$e") decodes+=("$d")
  printf 'run %d: save %.2f s, base64 + copy %.2f s, ratio %.2f; load %.2f s, base64 -d + copy %.2f s, ratio %.2f\n' \
    $((r + 1)) "$s" "$e" "$(echo "$s / $e" | bc -l)" "$l" "$d" "$(echo "$l / $d" | bc -l)"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ms=$(median "${saves[@]}") me=$(median "${encodes[@]}") ml=$(median "${loads[@]}") md=$(median "${decodes[@]}")
printf 'median: save %.2f s against %.2f s, ratio %.2f; load %.2f s against %.2f s, ratio %.2f\n' \
  "$ms" "$me" "$(echo "$ms / $me" | bc -l)" "$ml" "$md" "$(echo "$ml / $md" | bc -l)"
