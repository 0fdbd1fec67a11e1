#!/usr/bin/env bash
# Loads the pictures pane with the same camera-sized pictures from the
# pictures pane bench of two builds in turn, one load each a round (the
# anchor, often main built unchanged, and this one), and prints every round,
# then the medians and spread of the interface thread's share in the
# thumbnail messages and of the time until the last thumbnail, and the
# ratios of the medians.
# Usage: app/bench/compare_pictures_pane.sh ANCHOR_BUILD_DIR [BUILD_DIR] [ROUNDS] [PICTURES] [FOLDER]
# FOLDER (a Linux path) keeps the pictures between runs; by default a
# temporary one, written by the first load.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
anchor=$(cd "${1:?anchor build directory}" && pwd)
build=$(cd "${2:-$root/build}" && pwd)
rounds=${3:-5}
pictures=${4:-500}
folder=${5:-}
if [ -z "$folder" ]; then
  folder=$(mktemp -d /tmp/quillet-pane.XXXXXX)
  trap 'rm -rf "$folder"' EXIT
fi
winpath="Z:${folder//\//\\}"

# One load: prints "SHARE LAST_MS".
load() {
  local line
  line=$("$root/scripts/wine-run.sh" "$1" "$1/app/bench/pictures_pane_bench.exe" "$pictures" "$winpath" 1 | grep '^run 1:')
  sed -E 's/.*last thumbnail ([0-9.]+) ms.* ([0-9.]+)% of the load.*/\2 \1/' <<<"$line"
}

shares_a=() shares_b=() last_a=() last_b=()
for ((r = 0; r < rounds; r++)); do
  # The two take turns at going first, so neither always meets the other's leftovers.
  if ((r % 2 == 0)); then
    read -r sa la < <(load "$anchor")
    read -r sb lb < <(load "$build")
  else
    read -r sb lb < <(load "$build")
    read -r sa la < <(load "$anchor")
  fi
  shares_a+=("$sa") shares_b+=("$sb") last_a+=("$la") last_b+=("$lb")
  printf 'round %d: share %.2f %% anchor, %.2f %% this; last thumbnail %.0f ms anchor, %.0f ms this\n' \
    $((r + 1)) "$sa" "$sb" "$la" "$lb"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
spread() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 {lo=$1} {hi=$1} END {printf "%.2f-%.2f", lo, hi}'; }
msa=$(median "${shares_a[@]}") msb=$(median "${shares_b[@]}")
mla=$(median "${last_a[@]}") mlb=$(median "${last_b[@]}")
printf 'median share:          anchor %.2f %% (%s), this %.2f %% (%s), ratio %.2f\n' \
  "$msa" "$(spread "${shares_a[@]}")" "$msb" "$(spread "${shares_b[@]}")" "$(echo "$msb / $msa" | bc -l)"
printf 'median last thumbnail: anchor %.0f ms (%s), this %.0f ms (%s), ratio %.2f\n' \
  "$mla" "$(spread "${last_a[@]}")" "$mlb" "$(spread "${last_b[@]}")" "$(echo "$mlb / $mla" | bc -l)"
