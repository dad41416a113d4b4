#!/usr/bin/env bash
# The agent's footprint beside a bare QtCore+QtDBus program holding a bus name with the same
# 15 s timer (bare_timer_main.cpp), and beside the same program making the agent's system
# calls at each tick with nothing decoded ("checks": the part of a tick that looking at the
# files costs on its own), measured over the same window. The programs start a few seconds
# apart, so that their ticks do not share wake-ups, and the window opens after the first timer
# tick of each (the first ticks are start-up: they read and decode everything cold). Keep the
# window a multiple of 15 s, so that every program ticks equally often in it:
#   bench/agent-footprint.sh [build-dir] [seconds] [rounds]      (defaults: build, 300, 3)
# Each round runs the three cases of agent-cases.sh side by side, each in its own private
# session with a stand-in system bus, each started five seconds after the one before. Per case it prints every round, then the median of the
# rounds: CPU time (from /proc/PID/task/*/schedstat, in ns), wake-ups per minute (times a
# thread was scheduled in, same file), RSS and PSS at the end of the window.
# VELLIN_AGENT=<path> measures another agent binary with this build's helpers.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# One case, one round, inside its session: prints one line of figures.
if [[ "${1:-}" == --inside ]]; then
    case=$2 build=$3 seconds=$4 offset=$5
    source "$here/agent-cases.sh"
    prefix=$(mktemp -d /tmp/vellin-footprint.XXXXXX)
    pids=()
    cleanup() {
        for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
        stop_launched_application
        rm -rf "$prefix"
    }
    trap cleanup EXIT
    prepare_case "$case" "$build" "$prefix"
    sleep "$offset"
    "$prefix/libexec/vellin-agent" 2>/dev/null &
    agent=$!
    pids+=("$agent")
    sleep 3
    "$build/bench/vellin-bare-timer" &
    bare=$!
    pids+=("$bare")
    sleep 3
    "$build/bench/vellin-bare-timer" --checks "$prefix/bin/vellin" "$case" &
    checks=$!
    pids+=("$checks")

    schedstat() { cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1; runs += $3 } END { printf "%d %d\n", ns, runs }'; }
    kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"; }
    # Start-up is not idling: measure from just after the last program's first timer tick
    # (a very coarse 15 s timer fires within a second after its time).
    sleep 17
    read -r agent_ns0 agent_runs0 < <(schedstat "$agent")
    read -r bare_ns0 bare_runs0 < <(schedstat "$bare")
    read -r checks_ns0 checks_runs0 < <(schedstat "$checks")
    sleep "$seconds"
    read -r agent_ns1 agent_runs1 < <(schedstat "$agent")
    read -r bare_ns1 bare_runs1 < <(schedstat "$bare")
    read -r checks_ns1 checks_runs1 < <(schedstat "$checks")
    echo "$case $((agent_ns1 - agent_ns0)) $((bare_ns1 - bare_ns0)) $((agent_runs1 - agent_runs0))" \
        "$((bare_runs1 - bare_runs0)) $(kb "$agent" Rss) $(kb "$bare" Rss) $(kb "$agent" Pss) $(kb "$bare" Pss)" \
        "$((checks_ns1 - checks_ns0)) $((checks_runs1 - checks_runs0))"
    exit 0
fi

build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-300}
rounds=${3:-3}
source "$here/agent-cases.sh"
results=$(mktemp /tmp/vellin-footprint-results.XXXXXX)
trap 'rm -f "$results"' EXIT

for round in $(seq "$rounds"); do
    jobs_=()
    offset=0
    for case in "${agent_cases[@]}"; do
        "$here/../tests/harness/run-session" --system-bus -- "$0" --inside "$case" "$build" "$seconds" "$offset" \
            >>"$results" &
        jobs_+=("$!")
        offset=$((offset + 5))
    done
    wait "${jobs_[@]}"
done

echo "agent: ${VELLIN_AGENT:-$build/libexec/vellin-agent}; window ${seconds} s after the first timer ticks; $rounds rounds"
awk -v seconds="$seconds" '
    function median(list, n,    sorted, i, j, t) {
        for (i = 1; i <= n; i++) sorted[i] = list[i]
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    {
        c = $1; n[c]++; k = n[c]
        acpu[c, k] = $2 / 1e6; bcpu[c, k] = $3 / 1e6
        awake[c, k] = $4 * 60 / seconds; bwake[c, k] = $5 * 60 / seconds
        arss[c, k] = $6; brss[c, k] = $7; apss[c, k] = $8; bpss[c, k] = $9; ccpu[c, k] = $10 / 1e6; cwake[c, k] = $11 * 60 / seconds
        printf "%-10s round %d: CPU %.2f / %.2f / %.2f ms, wake-ups %.1f / %.1f / %.1f per min (agent / bare / checks), RSS %d / %d kB, PSS %d / %d kB (agent / bare)\n", c, k, acpu[c, k], bcpu[c, k], ccpu[c, k], awake[c, k], bwake[c, k], cwake[c, k], $6, $7, $8, $9
        if (!(c in seen)) { seen[c] = 1; order[++cases] = c }
    }
    END {
        printf "\n%-10s %22s %12s %14s %26s %12s %12s %20s %10s\n", "case", "CPU ms agent/bare", "CPU ratio", "checks ratio", "wake-ups/min agent/bare", "wake ratio", "checks wake", "RSS kB agent/bare", "RSS ratio"
        for (i = 1; i <= cases; i++) {
            c = order[i]; m = n[c]
            for (k = 1; k <= m; k++) { a[k] = acpu[c, k]; b[k] = bcpu[c, k]; r[k] = acpu[c, k] / bcpu[c, k]
                w[k] = awake[c, k]; x[k] = bwake[c, k]; q[k] = awake[c, k] / bwake[c, k]
                s[k] = arss[c, k]; t[k] = brss[c, k]; u[k] = arss[c, k] / brss[c, k]; v[k] = ccpu[c, k] / bcpu[c, k]; y[k] = cwake[c, k] / bwake[c, k] }
            printf "%-10s %10.2f / %-9.2f %12.2f %14.2f %12.1f / %-11.1f %12.2f %12.2f %9d / %-8d %10.2f\n", c, median(a, m), median(b, m), median(r, m), median(v, m), median(w, m), median(x, m), median(q, m), median(y, m), median(s, m), median(t, m), median(u, m)
        }
        print "(medians over the rounds; each ratio is the median of the per-round ratios; the checks"
        print " ratios are the bare program making the agent'"'"'s system calls, over the bare program)"
    }' "$results"
