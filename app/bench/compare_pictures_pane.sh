#!/usr/bin/env bash
# Fills the pictures pane with a section of camera-sized pictures (the
# pictures pane bench, pictures_pane_bench.exe), one cold load a process,
# ROUNDS times, on an Xvfb display and a Wine session of the bench's own,
# so that the X server's and the Wine server's processor time over each
# load is the load's own. Prints every load: the interface thread's share
# of the load (busy, and its processor time), the longest wait for the
# window to answer (the refill included), the time until the last
# thumbnail was shown and the servers' processor time; then the medians
# against the goals (a share under 5 %, no wait over 100 ms).
# With ANCHOR_BUILD_DIR (main built unchanged, say) the anchor's load goes
# in turn with this one's, each going first every other round, and the
# ratios of the medians follow.
# Usage: app/bench/compare_pictures_pane.sh [BUILD_DIR] [ROUNDS] [PICTURES] [ANCHOR_BUILD_DIR]
# The pictures are written once into build/bench/camera-pictures and kept.
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
rounds=${2:-5}
pictures=${3:-500}
anchor=${4:-}
[ -n "$anchor" ] && anchor=$(cd "$anchor" && pwd)
run=$build/bench/pictures-pane
folder=$build/bench/camera-pictures
if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  mkdir -p "$folder"
  . "$src/scripts/e2e-session.sh"
  own_session "$build" "$run" 1280x800x24 bash "$0" "$build" "$rounds" "$pictures" "$anchor"
  exit
fi

. "$src/scripts/wine-env.sh"
. "$src/scripts/session-cpu.sh"
winpath="Z:${folder//\//\\}"
log=$run/pane.log

# One cold load of build $1 in a process of its own; prints its run line.
load() {
  local line
  line=$(QUILLET_BENCH_SERVER_PIDS="${QUILLET_X_PID:-0} $(session_server_pid)" \
    "$wine" "$1/app/bench/pictures_pane_bench.exe" "$pictures" "$winpath" 1 quick </dev/null 2>&1 | tr -d '\r' |
    grep '^run 1:')
  [ -n "$line" ] || { echo "the pictures pane bench of $1 printed no load" >&2; exit 1; }
  printf '%s\n' "$line"
}

# Fields of a run line: "BUSY CPU ANSWER SHOWN X WINE".
fields() {
  sed -E 's/.*shown ([0-9.]+) ms; longest wait for an answer ([0-9.]+) ms.* busy ([0-9.]+)% of the load \(processor time ([0-9.]+)%\).*X server ([0-9.-]+) ms, Wine server ([0-9.-]+) ms.*/\3 \4 \2 \1 \5 \6/' <<<"$1"
}

# The first load writes the pictures and reads them into the file cache: not counted.
echo "warming up (the pictures are written once, into $folder)" | tee "$log"
load "$build" >/dev/null
sync

busy=() cpu=() answer=() shown=() xs=() ws=()
a_busy=() a_cpu=() a_answer=() a_shown=()
for ((r = 1; r <= rounds; r++)); do
  order="this"
  [ -n "$anchor" ] && { ((r % 2)) && order="anchor this" || order="this anchor"; }
  for who in $order; do
    dir=$build
    [ "$who" = anchor ] && dir=$anchor
    line=$(load "$dir") || exit 1
    read -r b c a s x w <<<"$(fields "$line")"
    printf 'round %d, %s: busy %.2f %% (processor time %.2f %%), longest wait for an answer %.0f ms, last thumbnail shown %.0f ms; X server %.0f ms, Wine server %.0f ms\n' \
      "$r" "$who" "$b" "$c" "$a" "$s" "$x" "$w" | tee -a "$log"
    if [ "$who" = this ]; then
      busy+=("$b") cpu+=("$c") answer+=("$a") shown+=("$s") xs+=("$x") ws+=("$w")
    else
      a_busy+=("$b") a_cpu+=("$c") a_answer+=("$a") a_shown+=("$s")
    fi
  done
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
spread() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 {lo=$1} {hi=$1} END {printf "%.2f-%.2f", lo, hi}'; }
{
  printf 'medians of %d loads of %d pictures:\n' "$rounds" "$pictures"
  printf '  interface thread busy %.2f %% of the load (%s; goal: under 5 %%), processor time %.2f %% (%s)\n' \
    "$(median "${busy[@]}")" "$(spread "${busy[@]}")" "$(median "${cpu[@]}")" "$(spread "${cpu[@]}")"
  printf '  longest wait for the window to answer %.0f ms (%s; goal: 100 ms)\n' "$(median "${answer[@]}")" "$(spread "${answer[@]}")"
  printf '  last thumbnail shown %.0f ms (%s)\n' "$(median "${shown[@]}")" "$(spread "${shown[@]}")"
  printf '  X server %.0f ms, Wine server %.0f ms of processor time a load\n' "$(median "${xs[@]}")" "$(median "${ws[@]}")"
  if [ -n "$anchor" ]; then
    printf '  anchor: busy %.2f %%, processor time %.2f %%, longest wait %.0f ms, last shown %.0f ms\n' \
      "$(median "${a_busy[@]}")" "$(median "${a_cpu[@]}")" "$(median "${a_answer[@]}")" "$(median "${a_shown[@]}")"
    printf '  this / anchor: busy %.2f, longest wait %.2f, last shown %.2f\n' \
      "$(echo "$(median "${busy[@]}") / $(median "${a_busy[@]}")" | bc -l)" \
      "$(echo "$(median "${answer[@]}") / $(median "${a_answer[@]}")" | bc -l)" \
      "$(echo "$(median "${shown[@]}") / $(median "${a_shown[@]}")" | bc -l)"
  fi
} | tee -a "$log"
