#!/usr/bin/env bash
# Reads a report document of about 50 MB, made and saved by the program
# (sections with rich-text notes, pictures and page templates), through the
# document's own load path (xml_load_bench load) beside `xmllint --stream
# --noout` on the same file, in turn, and prints every run, the medians and
# the ratios. Every figure is a whole process started from the command line
# and waited for, as a user waits for it: the load's program with Wine's
# start, once with the Wine server cold (none running: the program starts
# it, and its services, whose processor time is counted with the program's)
# and once warm (a Wine session already running, whose server's and
# services' processor time during the load is counted beside the program's);
# see scripts/wine-cost.sh. Each timed step follows a sync. The start of a
# Wine program that does nothing (xml_load_bench start, warm) is printed for
# reference.
# Usage: document/bench/compare_xmllint.sh [BUILD_DIR] [RUNS] [MEGABYTES]
# Needs xmllint (Debian's libxml2-utils, which scripts/setup.sh installs).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-7}
megabytes=${3:-50}
command -v xmllint >/dev/null || { echo "xmllint is missing: apt-get install libxml2-utils" >&2; exit 1; }
command -v bc >/dev/null || { echo "bc is missing: apt-get install bc" >&2; exit 1; }
# The warm runs in a Wine session that lasts the whole bench.
if [ -z "${QUILLET_XMLLINT_SESSION:-}" ]; then
  QUILLET_XMLLINT_SESSION=1 exec "$root/scripts/with-test-env.sh" "$build" "$0" "$build" "$runs" "$megabytes"
fi
. "$root/scripts/wine-env.sh"
. "$root/scripts/wine-cost.sh"
work=$(mktemp -d /tmp/quillet-xmllint.XXXXXX)
trap 'rm -rf "$work"' EXIT
file=$work/report.kvd
winfile="Z:${file//\//\\}"
bench=$build/document/bench/xml_load_bench.exe
"$wine" "$bench" write "$winfile" "$megabytes"
cost_setup "$work"
figures=$work/figures

# load MODE RUN: one load; its image cache and templates go to a folder of
# their own, removed with the work folder (letting go of them is closing).
load() {
  local cache=$work/cache-$1-$2
  mkdir "$cache"
  cost_wine "$1" "$figures" "$bench" load "$winfile" "Z:${cache//\//\\}" >"$work/load.txt" &&
    grep -q '^loaded ' "$work/load.txt" || { echo "the $1 load failed:" >&2; cat "$work/load.txt" >&2; exit 1; }
}

cold=() cold_own=() cold_server=() warm=() warm_own=() warm_server=() lints=() lint_cpu=() starts=()
for ((r = 0; r < runs; r++)); do
  load cold "$r"
  cold+=("$(cost_ms "$figures" 1)") cold_own+=("$(cost_ms "$figures" 2)") cold_server+=("$(cost_ms "$figures" 3)")
  load warm "$r"
  warm+=("$(cost_ms "$figures" 1)") warm_own+=("$(cost_ms "$figures" 2)") warm_server+=("$(cost_ms "$figures" 3)")
  cost_native "$figures" xmllint --stream --noout "$file"
  lints+=("$(cost_ms "$figures" 1)") lint_cpu+=("$(cost_ms "$figures" 2)")
  cost_wine warm "$figures" "$bench" start
  starts+=("$(cost_ms "$figures" 1)")
  printf 'run %d: load cold %.3f s (processor %.3f s + %.3f s of the Wine server and services), warm %.3f s (%.3f s + %.3f s); xmllint --stream %.3f s (processor %.3f s); ratio cold %.2f, warm %.2f; Wine start alone %.3f s\n' \
    $((r + 1)) "${cold[r]}" "${cold_own[r]}" "${cold_server[r]}" "${warm[r]}" "${warm_own[r]}" "${warm_server[r]}" \
    "${lints[r]}" "${lint_cpu[r]}" "$(echo "${cold[r]} / ${lints[r]}" | bc -l)" "$(echo "${warm[r]} / ${lints[r]}" | bc -l)" \
    "${starts[r]}"
done
sed -E 's/^loaded ([0-9]+ sections).*/the document: \1/' "$work/load.txt"
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mc=$(median "${cold[@]}") mco=$(median "${cold_own[@]}") mcs=$(median "${cold_server[@]}")
mw=$(median "${warm[@]}") mwo=$(median "${warm_own[@]}") mws=$(median "${warm_server[@]}")
mx=$(median "${lints[@]}") mxc=$(median "${lint_cpu[@]}") mst=$(median "${starts[@]}")
printf 'median: load cold %.3f s (processor %.3f s + %.3f s), warm %.3f s (%.3f s + %.3f s); xmllint --stream %.3f s (processor %.3f s); ratio cold %.2f, warm %.2f; processor time ratio cold %.2f, warm %.2f; Wine start alone %.3f s\n' \
  "$mc" "$mco" "$mcs" "$mw" "$mwo" "$mws" "$mx" "$mxc" "$(echo "$mc / $mx" | bc -l)" "$(echo "$mw / $mx" | bc -l)" \
  "$(echo "($mco + $mcs) / $mxc" | bc -l)" "$(echo "($mwo + $mws) / $mxc" | bc -l)" "$mst"
