#!/usr/bin/env bash
# Reads a report document of about 50 MB, made and saved by the program
# (sections with rich-text notes, pictures and page templates), through the
# document's own load path (xml_load_bench load) beside `xmllint --stream
# --noout` on the same file, in turn, and prints every run, the medians and
# the ratio. Both times are whole processes, started to finished; Wine's
# start of a program that does nothing (xml_load_bench start) is timed in
# the same turns and printed beside them, with the ratio of the bench
# without it.
# Usage: document/bench/compare_xmllint.sh [BUILD_DIR] [RUNS] [MEGABYTES]
# Needs xmllint (Debian's libxml2-utils, which scripts/setup.sh installs).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-7}
megabytes=${3:-50}
command -v xmllint >/dev/null || { echo "xmllint is missing: apt-get install libxml2-utils" >&2; exit 1; }
command -v bc >/dev/null || { echo "bc is missing: apt-get install bc" >&2; exit 1; }
# Every run in one Wine session, so that none of them pays for starting it.
if [ -z "${QUILLET_XMLLINT_SESSION:-}" ]; then
  QUILLET_XMLLINT_SESSION=1 exec "$root/scripts/with-test-env.sh" "$build" "$0" "$build" "$runs" "$megabytes"
fi
. "$root/scripts/wine-env.sh"
work=$(mktemp -d /tmp/quillet-xmllint.XXXXXX)
trap 'rm -rf "$work"' EXIT
file=$work/report.kvd
winfile="Z:${file//\//\\}"
bench=$build/document/bench/xml_load_bench.exe
"$wine" "$bench" write "$winfile" "$megabytes"
# Each run reads the file from memory, as the first one would after the write.
xmllint --stream --noout "$file"
seconds() { local start=$1 end; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
loads=() lints=() starts=()
for ((r = 0; r < runs; r++)); do
  # Its image cache and templates go to a folder of its own, removed with
  # the work folder: letting go of them is closing, not reading.
  mkdir "$work/cache$r"
  start=$(date +%s.%N)
  "$wine" "$bench" load "$winfile" "Z:${work//\//\\}\\cache$r" >"$work/load.txt"
  l=$(seconds "$start")
  start=$(date +%s.%N)
  xmllint --stream --noout "$file"
  x=$(seconds "$start")
  start=$(date +%s.%N)
  "$wine" "$bench" start
  s=$(seconds "$start")
  loads+=("$l") lints+=("$x") starts+=("$s")
  printf 'run %d: load %.3f s (%s), xmllint --stream %.3f s, ratio %.2f; Wine start %.3f s\n' $((r + 1)) "$l" \
    "$(sed -E 's/^loaded ([0-9]+ sections): processor ([0-9.]+ s).*/\1, \2 of processor inside/' "$work/load.txt")" \
    "$x" "$(echo "$l / $x" | bc -l)" "$s"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ml=$(median "${loads[@]}") mx=$(median "${lints[@]}") ms=$(median "${starts[@]}")
printf 'median: load %.3f s, xmllint --stream %.3f s, ratio %.2f; Wine start %.3f s, load without it %.3f s, ratio %.2f\n' \
  "$ml" "$mx" "$(echo "$ml / $mx" | bc -l)" "$ms" "$(echo "$ml - $ms" | bc -l)" "$(echo "($ml - $ms) / $mx" | bc -l)"
