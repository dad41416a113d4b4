#!/usr/bin/env bash
# The agent's idle footprint beside a bare QtCore+QtDBus program with the same 15 s timer,
# both started together in one private session and measured over the same window:
#   bench/agent-footprint.sh [build-dir] [seconds]      (defaults: build, 600)
# Prints RSS and PSS at the end, and CPU time and context switches over the window.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-600}

if [[ "${VELLIN_FOOTPRINT_INSIDE:-}" != 1 ]]; then
    VELLIN_FOOTPRINT_INSIDE=1 exec "$here/../tests/harness/run-session" -- "$0" "$build" "$seconds"
fi

prefix=$(mktemp -d /tmp/vellin-footprint.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$prefix"
}
trap cleanup EXIT

# The agent's usual daytime state: nothing owed, the application closed.
mkdir -p "$prefix/libexec" "$prefix/bin"
cp "$build/libexec/vellin-agent" "$prefix/libexec/vellin-agent"
cp "$build/tests/vellin-fixture-app" "$prefix/bin/vellin"

"$prefix/libexec/vellin-agent" &
pids+=("$!")
agent=$!
"$build/bench/vellin-bare-timer" &
pids+=("$!")
bare=$!

field() { awk -v key="$2:" '$1 == key { print $2 }' "$1"; }
# schedstat counts run time in nanoseconds, per thread; /proc/PID/stat only in clock ticks.
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.1f", sum / 1e6 }'; }
# Summed over all threads: QtDBus runs its own.
switches() { cat /proc/"$1"/task/*/status | awk '$1 ~ /ctxt_switches:$/ { sum += $2 } END { print sum }'; }

# Start-up is not idling: measure from a few seconds in.
sleep 5
declare -A cpu0 ctx0
for pid in "$agent" "$bare"; do
    cpu0[$pid]=$(cpu_ms "$pid")
    ctx0[$pid]=$(switches "$pid")
done
sleep "$seconds"

printf '%-12s %10s %10s %12s %14s\n' program "RSS kB" "PSS kB" "CPU ms" "ctx switches"
for pid in "$agent" "$bare"; do
    name=$([[ $pid == "$agent" ]] && echo vellin-agent || echo bare-timer)
    printf '%-12s %10s %10s %12s %14s\n' "$name" \
        "$(field "/proc/$pid/smaps_rollup" Rss)" "$(field "/proc/$pid/smaps_rollup" Pss)" \
        "$(awk -v a="$(cpu_ms "$pid")" -v b="${cpu0[$pid]}" 'BEGIN { printf "%.1f", a - b }')" \
        "$(( $(switches "$pid") - ctx0[$pid] ))"
done
echo "window: ${seconds} s after a 5 s start-up"
