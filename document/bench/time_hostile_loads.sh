#!/usr/bin/env bash
# Loads damaged and crafted reports through the document's own load path
# (xml_load_bench load): picture tables of 15,000, 60,000 and 120,000 empty
# entries, and a note that refers 50,000 times to one entity of 50,000
# characters (make_hostile_docs.py). Each file is loaded RUNS times beside
# `xmllint --stream --noout` on it and Wine's start of a program that does
# nothing, in turn, all whole processes; prints every run, the medians and
# the ratio to xmllint. A load that fails (the entity file is refused) is
# timed all the same.
# Usage: document/bench/time_hostile_loads.sh [BUILD_DIR] [RUNS] [BENCH_EXE] [NAMES]
# BENCH_EXE: another build's xml_load_bench.exe (an older one, to compare);
# NAMES: some of "images15000 images60000 images120000 entities".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
bench=${3:-$build/document/bench/xml_load_bench.exe}
names=${4:-images15000 images60000 images120000 entities}
command -v xmllint >/dev/null || { echo "xmllint is missing: apt-get install libxml2-utils" >&2; exit 1; }
command -v bc >/dev/null || { echo "bc is missing: apt-get install bc" >&2; exit 1; }
# Every run in one Wine session, so that none of them pays for starting it.
if [ -z "${QUILLET_HOSTILE_SESSION:-}" ]; then
  QUILLET_HOSTILE_SESSION=1 exec "$root/scripts/with-test-env.sh" "$build" "$0" "$build" "$runs" "$bench" "$names"
fi
. "$root/scripts/wine-env.sh"
work=$(mktemp -d /tmp/quillet-hostile.XXXXXX)
trap 'rm -rf "$work"' EXIT
for count in 15000 60000 120000; do
  python3 "$root/document/bench/make_hostile_docs.py" images "$count" "$work/images$count.kvd"
done
python3 "$root/document/bench/make_hostile_docs.py" entities "$work/entities.kvd"
seconds() { local start=$1 end; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
for name in $names; do
  file=$work/$name.kvd
  winfile="Z:${file//\//\\}"
  loads=() lints=() starts=()
  for ((r = 0; r < runs; r++)); do
    mkdir "$work/cache-$name-$r"
    start=$(date +%s.%N)
    status=0
    "$wine" "$bench" load "$winfile" "Z:${work//\//\\}\\cache-$name-$r" >"$work/load.txt" 2>&1 || status=$?
    l=$(seconds "$start")
    rm -rf "$work/cache-$name-$r"
    start=$(date +%s.%N)
    xmllint --stream --noout "$file" 2>/dev/null || true
    x=$(seconds "$start")
    start=$(date +%s.%N)
    "$wine" "$bench" start
    s=$(seconds "$start")
    loads+=("$l") lints+=("$x") starts+=("$s")
    printf '%s run %d: load %.3f s (%s), xmllint --stream %.3f s; Wine start %.3f s\n' "$name" $((r + 1)) "$l" \
      "$([ "$status" = 0 ] && echo loaded || echo "refused: $(tr -d '\r' <"$work/load.txt" | grep -o 'Error \[Line [0-9]*\]: .*' | head -n1)")" \
      "$x" "$s"
  done
  ml=$(median "${loads[@]}") mx=$(median "${lints[@]}") ms=$(median "${starts[@]}")
  printf '%s (%d bytes) median: load %.3f s, xmllint --stream %.3f s, ratio %.2f; Wine start %.3f s, load without it %.3f s\n' \
    "$name" "$(stat -c %s "$file")" "$ml" "$mx" "$(echo "$ml / $mx" | bc -l)" "$ms" "$(echo "$ml - $ms" | bc -l)"
done
