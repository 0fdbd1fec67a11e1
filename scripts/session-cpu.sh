# The processor time a benchmark's Wine session costs the machine, from
# /proc: the X server's (its process id in $QUILLET_X_PID, as
# with-test-env.sh exports it), the Wine server's and every other Wine
# process's of the prefix $WINEPREFIX. Sourced inside a session of the
# benchmark's own (e2e-session.sh's own_session), where nothing else runs
# on that server and display.

# The session's Wine processes, the Wine server among them: those of this
# prefix whose program is Wine's.
session_pids() {
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case ${exe##*/} in wine64 | wine64-preloader* | wine-preloader* | wine | wineserver | wineserver64) ;; *) continue ;; esac
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "${p#/proc/}"
  done
}

session_server_pid() {
  local p
  for p in $(session_pids); do
    case $(cat /proc/"$p"/comm 2>/dev/null) in wineserver | wineserver64) echo "$p"; return 0 ;; esac
  done
  return 1
}

# Nanoseconds on a processor so far of every thread of process $1.
process_cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'
}

# "PID NANOSECONDS" a line, for the X server and each of the session's Wine
# processes.
cpu_snapshot() {
  local p
  for p in ${QUILLET_X_PID:-} $(session_pids); do
    cat /proc/"$p"/task/*/schedstat 2>/dev/null | awk -v p="$p" '{ n += $1 } END { if (NR) printf "%s %.0f\n", p, n }'
  done
}

# cpu_split PROGRAM_PID BEFORE AFTER: the milliseconds between two
# snapshots, "PROGRAM SERVER X REST" (REST: the session's other Wine
# processes, its desktop and services). A process that ended in between
# counts for what it had used at the first snapshot.
cpu_split() {
  local program=$1 before=$2 after=$3 server
  server=$(session_server_pid)
  awk -v program="$program" -v server="${server:-none}" -v x="${QUILLET_X_PID:-none}" '
    NR == FNR { was[$1] = $2; next }
    { d = ($2 - ($1 in was ? was[$1] : 0)) / 1e6
      if ($1 == program) a += d; else if ($1 == server) s += d; else if ($1 == x) xs += d; else r += d }
    END { printf "%.1f %.1f %.1f %.1f\n", a, s, xs, r }' <(printf '%s\n' "$before") <(printf '%s\n' "$after")
}

# A desktop session loads a resource database into the display (xrdb).
# Without one Xlib looks for ~/.Xdefaults again at every default a program
# asks for, and Wine asks at every key: some 150 failed file look-ups a key
# that no user's machine makes. Set once the session's Wine processes are up
# (the server forgets its properties when its last client leaves), before
# the programs timed start.
desktop_resources() {
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'quillet.session: bench' 2>/dev/null
}
