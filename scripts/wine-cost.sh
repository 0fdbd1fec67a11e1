# What a Windows program costs as a whole process under Wine, with its Wine
# server started cold or warm, for the benches that time a program beside a
# native anchor. Sourced inside with-test-env.sh (whose session is the warm
# one) after wine-env.sh, with $build set.
#   cost_setup WORK: builds scripts/whole-cost.c and makes WORK/cold-prefix,
#     a copy of the session's prefix whose server runs only during a cold run.
#   cost_wine cold|warm FIGURES PROGRAM [ARGS...]: runs the program and writes
#     to FIGURES, in milliseconds: wall time, the program's processor time,
#     and that of the Wine server and services (cold: those the program
#     started, waited for until they end; warm: the session's over the run).
#   cost_native FIGURES COMMAND [ARGS...]: wall time and processor time of a
#     host command.
#   cost_ms FIGURES N: the Nth figure in seconds.
# Each run follows a sync, so that none pays for writing out what ran before.

cost_setup() {
  mkdir -p "$build/wine"
  cc -O2 -o "$build/wine/whole-cost" "$(dirname "${BASH_SOURCE[0]}")/whole-cost.c" || return 1
  cost_warm_prefix=$WINEPREFIX
  cost_cold_prefix=$1/cold-prefix
  clone_prefix "$cost_warm_prefix" "$cost_cold_prefix"
}

cost_wine() {
  local mode=$1 figures=$2 raw=$2.raw status=0
  shift 2
  sync
  if [ "$mode" = cold ]; then
    WINEPREFIX=$cost_cold_prefix "$build/wine/whole-cost" -o "$raw" "$wine" "$@" || status=$?
    awk '{print $1, $2, $3}' "$raw" >"$figures"
  else
    local watch=() pid
    for pid in $(session_processes "$cost_warm_prefix"); do watch+=(-p "$pid"); done
    "$build/wine/whole-cost" -o "$raw" "${watch[@]}" "$wine" "$@" || status=$?
    awk '{print $1, $2, $4}' "$raw" >"$figures"
  fi
  return $status
}

cost_native() {
  local figures=$1
  shift
  sync
  "$build/wine/whole-cost" -o "$figures" "$@"
}

cost_ms() { awk -v f="$2" '{print $f / 1000}' "$1"; }
