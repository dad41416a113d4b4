#!/usr/bin/env bash
# Instructions of each real tick of the running agent, counted by callgrind, in the three cases
# of agent-cases.sh (each in its own private session with a stand-in system bus):
#   bench/agent-tick-instructions.sh [build-dir] [timer ticks]      (defaults: build, 3)
# The first tick ("start") writes the missing files and the state line; the timer ticks after
# it are the agent's usual quiet work. Counts are exact and repeatable, unlike times.
# VELLIN_AGENT=<path> measures another agent binary with this build's helpers.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tick='AgentDelegate::tick(QString const&)'

if [[ "${1:-}" == --inside ]]; then
    case=$2 build=$3 ticks=$4
    source "$here/agent-cases.sh"
    prefix=$(mktemp -d /tmp/vellin-tick-instructions.XXXXXX)
    agent=
    cleanup() {
        [[ -n "$agent" ]] && kill "$agent" 2>/dev/null || true
        stop_launched_application
        rm -rf "$prefix"
    }
    trap cleanup EXIT
    prepare_case "$case" "$build" "$prefix"
    # One profile per tick: collect only inside the tick, write it out as the tick returns.
    valgrind --tool=callgrind --callgrind-out-file="$prefix/profile" --toggle-collect="$tick" \
        --dump-after="$tick" "$prefix/libexec/vellin-agent" 2>/dev/null &
    agent=$!
    for _ in $(seq 200); do
        profiles=("$prefix"/profile.*)
        (( ${#profiles[@]} > ticks )) && [[ -e "${profiles[0]}" ]] && break
        sleep 1
    done
    counts=$(for profile in $(ls "$prefix"/profile.* | sort -t. -k2 -n); do
        awk '/^summary:/ { print $2 }' "$profile"
    done | tr '\n' ' ')
    echo "$case $counts"
    exit 0
fi

build=$(cd "${1:-$here/../build}" && pwd)
ticks=${2:-3}
source "$here/agent-cases.sh"
echo "agent: ${VELLIN_AGENT:-$build/libexec/vellin-agent}"
printf '%-10s %14s %s\n' case "start tick" "timer ticks (instructions each)"
for case in "${agent_cases[@]}"; do
    read -r name start rest < <("$here/../tests/harness/run-session" --system-bus -- "$0" --inside "$case" "$build" "$ticks")
    printf '%-10s %14s %s\n' "$name" "$start" "$rest"
done
