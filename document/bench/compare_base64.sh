#!/usr/bin/env bash
# Saves and loads a document of embedded pictures beside base64 doing the
# same work on the same bytes, in turn, and prints every run, the medians and
# the ratios: saving (picture_doc_bench save: the pictures' files read,
# written into the document as base64 text) against `base64 pictures >
# text`, loading (picture_doc_bench load: the document read, its pictures
# decoded into the image cache) against `base64 -d text > bytes`; the
# anchors' pictures are the same files one after the other. Every figure is a
# whole process started from the command line and waited for: the program
# with Wine's start, once with the Wine server cold (none running: the
# program starts it, and its services, whose processor time is counted with
# the program's) and once warm (a Wine session already running, whose
# server's and services' processor time during the step is counted beside
# the program's); see scripts/wine-cost.sh. Each timed step follows a sync.
# Usage: document/bench/compare_base64.sh [BUILD_DIR] [RUNS] [PICTURES] [MEGABYTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
pictures=${3:-200}
megabytes=${4:-4}
command -v bc >/dev/null || { echo "bc is missing: apt-get install bc" >&2; exit 1; }
# The warm runs in a Wine session that lasts the whole bench.
if [ -z "${QUILLET_BASE64_SESSION:-}" ]; then
  QUILLET_BASE64_SESSION=1 exec "$root/scripts/with-test-env.sh" "$build" "$0" "$build" "$runs" "$pictures" "$megabytes"
fi
. "$root/scripts/wine-env.sh"
. "$root/scripts/wine-cost.sh"
work=$(mktemp -d /tmp/quillet-base64.XXXXXX)
trap 'rm -rf "$work"' EXIT
win() { printf 'Z:%s' "${1//\//\\}"; }
bench=$build/document/bench/picture_doc_bench.exe
mkdir "$work/pictures"
"$wine" "$bench" make "$(win "$work/pictures")" "$pictures" "$megabytes"
for ((i = 0; i < pictures; i++)); do cat "$work/pictures/picture$i.jpg"; done >"$work/pictures.bin"
cost_setup "$work"
figures=$work/figures
document=$work/bench.kvd

# step NAME MODE ARGS...: one run of the bench; its figures in $figures.
step() {
  local name=$1 mode=$2
  shift 2
  cost_wine "$mode" "$figures" "$bench" "$@" >"$work/step.txt" 2>&1 ||
    { echo "the $mode $name failed:" >&2; cat "$work/step.txt" >&2; exit 1; }
}
declare -A fig
# keep KEY: the wall, own and server seconds of the last step under KEY.
keep() {
  fig[$1]+=" $(cost_ms "$figures" 1)" fig[$1-own]+=" $(cost_ms "$figures" 2)" fig[$1-server]+=" $(cost_ms "$figures" 3)"
}
for ((r = 0; r < runs; r++)); do
  for mode in cold warm; do
    rm -f "$document"
    step save "$mode" save "$(win "$work/pictures")" "$pictures" "$(win "$document")"
    keep "save-$mode"
  done
  cost_native "$figures" base64 "$work/pictures.bin" >"$work/text"
  keep encode
  for mode in cold warm; do
    rm -rf "$work/cache"
    mkdir "$work/cache"
    step load "$mode" load "$(win "$document")" "$(win "$work/cache")"
    keep "load-$mode"
  done
  rm -rf "$work/cache"
  cost_native "$figures" base64 -d "$work/text" >"$work/bytes"
  keep decode
  rm -f "$work/text" "$work/bytes"
  last() { awk '{print $NF}' <<<"${fig[$1]}"; }
  printf 'run %d: save cold %.2f s, warm %.2f s, base64 %.2f s, ratio cold %.2f, warm %.2f; load cold %.2f s, warm %.2f s, base64 -d %.2f s, ratio cold %.2f, warm %.2f\n' \
    $((r + 1)) "$(last save-cold)" "$(last save-warm)" "$(last encode)" \
    "$(echo "$(last save-cold) / $(last encode)" | bc -l)" "$(echo "$(last save-warm) / $(last encode)" | bc -l)" \
    "$(last load-cold)" "$(last load-warm)" "$(last decode)" \
    "$(echo "$(last load-cold) / $(last decode)" | bc -l)" "$(echo "$(last load-warm) / $(last decode)" | bc -l)"
done
median() { printf '%s\n' $1 | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
m() { median "${fig[$1]}"; }
for kind in save load; do
  anchor=encode
  [ $kind = load ] && anchor=decode
  printf 'median %s (%d pictures of %d MB): cold %.2f s (processor %.2f s + %.2f s of the Wine server and services), warm %.2f s (%.2f s + %.2f s), %s %.2f s (processor %.2f s); ratio cold %.2f, warm %.2f; processor time ratio cold %.2f, warm %.2f\n' \
    "$kind" "$pictures" "$megabytes" "$(m $kind-cold)" "$(m $kind-cold-own)" "$(m $kind-cold-server)" \
    "$(m $kind-warm)" "$(m $kind-warm-own)" "$(m $kind-warm-server)" \
    "$([ $kind = save ] && echo base64 || echo 'base64 -d')" "$(m $anchor)" "$(m $anchor-own)" \
    "$(echo "$(m $kind-cold) / $(m $anchor)" | bc -l)" "$(echo "$(m $kind-warm) / $(m $anchor)" | bc -l)" \
    "$(echo "($(m $kind-cold-own) + $(m $kind-cold-server)) / $(m $anchor-own)" | bc -l)" \
    "$(echo "($(m $kind-warm-own) + $(m $kind-warm-server)) / $(m $anchor-own)" | bc -l)"
done
