#!/usr/bin/env bash
# Times typing into a long note as a user types it, in the program and in
# Wine's WordPad, in turn, on the same text: the program (Quillet.exe) opens
# a report whose note is PAGES pages long (make_note_report.exe: the typing
# bench's note), WordPad the same note written as an RTF document. Each
# start is a fresh one, on an Xvfb display of 1280 x 800 and a Wine session
# of the bench's own. A click puts the caret on the text's first line, then
# KEYS characters are typed with real key events (scripts/x-keys.c, through
# XTest), a key every PACE ms at the most, and KEYS more after them: the
# first keys of a start and later ones.
#
# Counted for each typing, from /proc: the processor time of everything it
# costs the machine, that is the program's process, the Wine server, the X
# server and the session's other Wine processes (its desktop and
# services), over the whole typing with nothing taken off, divided by the
# keys; and each key's time from its press to the last change of the screen
# it caused (the X server's own damage reports; a blinking caret does not
# count). After each typing the editor must hold every key.
#
# Prints every run, then the medians, the ratios program / WordPad and the
# keys that took over 16 ms (a frame at 60 Hz).
# Usage: app/bench/typing_in_note.sh [BUILD_DIR] [RUNS] [KEYS] [PAGES] [PACE]
# QUILLET_TYPING_PERF=FILE: perf records the program over its first typing
# into FILE (not made again when it exists).
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
runs=${2:-3}
keys=${3:-300}
pages=${4:-50}
pace=${5:-60}
run=$build/bench/typing_in_note
if [ "${QUILLET_E2E_INNER:-0}" != 1 ]; then
  # The key and screen tool, for the machine itself, once per build tree.
  mkdir -p "$build/wine"
  (
    flock 9
    if [ ! -x "$build/wine/x-keys" ] || [ "$src/scripts/x-keys.c" -nt "$build/wine/x-keys" ]; then
      cc -O2 -o "$build/wine/x-keys.tmp" "$src/scripts/x-keys.c" -lXdamage -lXtst -lX11 &&
        mv "$build/wine/x-keys.tmp" "$build/wine/x-keys"
    fi
  ) 9>"$build/wine/x-keys.lock"
  [ -x "$build/wine/x-keys" ] || { echo "typing_in_note: cannot build scripts/x-keys.c (libxtst-dev, libxdamage-dev)" >&2; exit 1; }
  . "$src/scripts/e2e-session.sh"
  own_session "$build" "$run" 1280x800x24 bash "$0" "$build" "$runs" "$keys" "$pages" "$pace"
  exit
fi

. "$src/app/e2e/drive.sh"
. "$src/scripts/x-hand.sh"
. "$src/scripts/session-cpu.sh"
log=$run/typing.log
xkeys=$build/wine/x-keys
[ -n "${QUILLET_X_PID:-}" ] || fail "the X server's process is not known"
desktop_resources

# Waits until process $1 spends under 2% of a processor over half a
# second: the document is open and painted, nothing left over from the start.
at_rest() {
  local i a b
  for ((i = 0; i < 240; i++)); do
    a=$(process_cpu_ns "$1")
    sleep 0.5
    b=$(process_cpu_ns "$1")
    [ $((b - a)) -lt 10000000 ] && return 0
  done
  fail "the program did not come to rest"
}

report=$run/note.kvd
rtf=$run/note.rtf
length=$("$wine" "$build/app/bench/make_note_report.exe" "$(winpath "$report")" "$pages" "$(winpath "$rtf")" 2>&1 </dev/null) ||
  fail "make_note_report: $length"
length=${length%% *}
say "report and RTF document: $pages pages, $length characters"

# The characters typed: the typing bench's, a space every sixth and a new
# paragraph every 400; the later keys go on where the first ones end.
keys_text() {
  local from=$1 count=$2 i text=
  for ((i = from; i < from + count; i++)); do
    if ((i % 400 == 399)); then text+=$'\n'
    elif ((i % 6 == 5)); then text+=' '
    else text+=$(printf "\\$(printf '%03o' $((97 + i % 26)))"); fi
  done
  printf '%s' "$text"
}
# (A final line feed would be lost in $(...) without the dot.)
first_text=$(keys_text 0 "$keys"; echo .) first_text=${first_text%.}
later_text=$(keys_text "$keys" "$keys"; echo .) later_text=${later_text%.}
returns=$(printf '%s%s' "$first_text" "$later_text" | tr -cd '\n' | wc -c)

fact_of() { sed -n "s/^$1 //p" <<<"$2" | head -n1; }

# Starts editor $1 (quillet or wordpad) and puts the caret on the text's
# first line; sets pid, area (the text's box "L T R B"), pane ("W x H").
start_editor() {
  local state l t r b wl wt wr wb
  if [ "$1" = quillet ]; then
    "$wine" "$app" "$(winpath "$report")" </dev/null >>"$out" 2>&1 &
    app_job=$!
    state=$(act expect --within 120 "note-length=$length" foreground=main) || exit 1
    read -r l t r b <<<"$(fact_of note "$state")"
  else
    "$wine" "C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe" "$(winpath "$rtf")" </dev/null >>"$out" 2>&1 &
    app_job=$!
    state=$(act editor note.rtf --within 120 --no-limit) || exit 1
    read -r l t r b <<<"$(fact_of editor "$state")"
    read -r wl wt wr wb <<<"$(fact_of editor-window "$state")"
  fi
  pid=$app_job
  [ -n "$b" ] || fail "no text box in the state of $1"
  case $(cat /proc/$pid/comm 2>/dev/null) in Quillet.exe | wordpad.exe) ;; *) fail "process $pid is not $1" ;; esac
  area="$l $t $r $b"
  pane="$((r - l)) x $((b - t))"
  [ "$1" = wordpad ] && frame_margin="$((r - l - (wr - wl))) $((b - t - (wb - wt)))"
  move_to $((l + 30)) $((t + 8))
  xdotool mousedown 1 sleep 0.06 mouseup 1
  if [ "$1" = quillet ]; then
    act expect focus=QVTextPanelWindow >/dev/null
  else
    act editor note.rtf | grep -q '^editor-focus 1' || fail "WordPad's text box did not take the keys"
  fi
  at_rest "$pid"
}

# The characters the editor holds.
text_length() {
  if [ "$1" = quillet ]; then
    fact_of note-length "$(act state)"
  else
    fact_of editor-length "$(act editor note.rtf)"
  fi
}

# Types $2 into editor $1 (started), timed; sets cpu ("PROGRAM SERVER X
# REST" ms), latency (x-keys' summary) and adds each key's time to $lat_file.
timed_keys() {
  local before after out_keys profiler= l t r b
  if [ "$1" = quillet ] && [ -n "${QUILLET_TYPING_PERF:-}" ] && [ ! -e "$QUILLET_TYPING_PERF" ]; then
    perf record -F 4000 -g -p "$pid" -o "$QUILLET_TYPING_PERF" >/dev/null 2>&1 &
    profiler=$!
  fi
  read -r l t r b <<<"$area"
  before=$(cpu_snapshot)
  out_keys=$("$xkeys" -p "$pace" -q 30 -t 5000 -r "$l,$t,$((r - l)),$((b - t))" "$2") ||
    fail "$1 did not show a key: $(tail -n 2 <<<"$out_keys")"
  after=$(cpu_snapshot)
  if [ -n "$profiler" ]; then
    kill -INT "$profiler"
    wait "$profiler"
  fi
  cpu=$(cpu_split "$pid" "$before" "$after")
  latency=$(tail -n 1 <<<"$out_keys")
  sed -n 's/^key [0-9]* [0-9.]* //p' <<<"$out_keys" >>"$lat_file"
}

# One run of editor $1: prints its line, sets first_key and later_key (ms
# of processor time a key) and over (keys over 16 ms).
time_editor() {
  local name=$1 start_length end_length c1 c2 l1 l2 total1 total2
  start_editor "$name"
  start_length=$(text_length "$name")
  timed_keys "$name" "$first_text"
  c1=$cpu l1=$latency
  timed_keys "$name" "$later_text"
  c2=$cpu l2=$latency
  end_length=$(text_length "$name")
  # WordPad counts a paragraph's end as two characters.
  local wanted=$((start_length + 2 * keys))
  [ "$name" = wordpad ] && wanted=$((wanted + returns))
  [ "$end_length" = "$wanted" ] || fail "$name holds $end_length characters after typing, not $wanted"
  shot_screen "typed-$name-$round" >/dev/null 2>&1
  kill "$app_job" 2>/dev/null
  wait_app 30 >/dev/null
  total1=$(awk -v k="$keys" '{ printf "%.3f", ($1 + $2 + $3 + $4) / k }' <<<"$c1")
  total2=$(awk -v k="$keys" '{ printf "%.3f", ($1 + $2 + $3 + $4) / k }' <<<"$c2")
  per_part() { awk -v k="$keys" '{ printf "program %.2f, Wine server %.2f, X %.2f, rest %.2f", $1 / k, $2 / k, $3 / k, $4 / k }' <<<"$1"; }
  printf 'run %d, %-8s (text box %s): first keys %.2f ms a key (%s), later keys %.2f ms a key (%s); key to screen, first: %s; later: %s\n' \
    "$round" "$name" "$pane" "$total1" "$(per_part "$c1")" "$total2" "$(per_part "$c2")" \
    "$(sed 's/^keys [0-9]*: //' <<<"$l1")" "$(sed 's/^keys [0-9]*: //' <<<"$l2")" | tee -a "$log"
  first_key=$total1 later_key=$total2
}

# A start of each, not timed: WordPad's window is then sized so that its
# text box is the note pane's size (its place is kept in the registry).
start_editor quillet
note_pane=$pane
kill "$app_job" 2>/dev/null
wait_app 30 >/dev/null
start_editor wordpad
kill "$app_job" 2>/dev/null
wait_app 30 >/dev/null
read -r nw nh <<<"${note_pane/ x / }"
read -r mw mh <<<"$frame_margin"
# FrameRect: left, top, right, bottom, 32 bits each, low byte first.
rect_hex=$(printf '%08x%08x%08x%08x' 0 0 $((nw - mw)) $((nh - mh)) | sed -E 's/(..)(..)(..)(..)/\4\3\2\1/g')
"$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Applets\Wordpad\Options' /v FrameRect /t REG_BINARY \
  /d "$rect_hex" /f >/dev/null 2>&1 || fail "cannot size WordPad's window"
say "the note pane is $note_pane; WordPad's window made $((nw - mw)) x $((nh - mh))"

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
q_first=() q_later=() w_first=() w_later=()
q_lat=$run/keys-quillet w_lat=$run/keys-wordpad
: >"$q_lat"
: >"$w_lat"
for ((round = 1; round <= runs; round++)); do
  # The two take turns at going first.
  for name in $( ((round % 2)) && echo wordpad quillet || echo quillet wordpad); do
    if [ "$name" = quillet ]; then lat_file=$q_lat; else lat_file=$w_lat; fi
    time_editor "$name"
    if [ "$name" = quillet ]; then q_first+=("$first_key") q_later+=("$later_key")
    else w_first+=("$first_key") w_later+=("$later_key"); fi
  done
done

keys_summary() {
  sort -g "$1" | awk '{ a[NR] = $1; if ($1 > 16) over++ }
    END { printf "median %.2f ms, 99th %.2f ms, largest %.2f ms, over 16 ms: %d of %d", a[int((NR + 1) / 2)], a[int(NR * 0.99 + 0.5)], a[NR], over, NR }'
}
mq1=$(median "${q_first[@]}") mq2=$(median "${q_later[@]}") mw1=$(median "${w_first[@]}") mw2=$(median "${w_later[@]}")
{
  printf 'medians over %d runs, processor time a key (program + Wine server + X server + the rest of the session):\n' "$runs"
  printf '  first keys: Quillet %.2f ms, WordPad %.2f ms, ratio %.2f\n' "$mq1" "$mw1" "$(echo "$mq1 / $mw1" | bc -l)"
  printf '  later keys: Quillet %.2f ms, WordPad %.2f ms, ratio %.2f\n' "$mq2" "$mw2" "$(echo "$mq2 / $mw2" | bc -l)"
  printf 'key to screen, every key of every run:\n'
  printf '  Quillet: %s\n' "$(keys_summary "$q_lat")"
  printf '  WordPad: %s\n' "$(keys_summary "$w_lat")"
} | tee -a "$log"
