#!/usr/bin/env bash
# The application at rest beside bare Qt programs, in one private desktop (Xvfb with openbox):
#   bench/app-wakeups.sh [build-dir] [seconds]      (defaults: build, 60)
# The prompt shown with an entry owed, its editor holding the keyboard, beside a window whose
# focused QPlainTextEdit blinks its cursor; the application hidden with nothing owed beside a
# bare window. For each, over [seconds] after 10 s of settling, per minute:
#   CPU ms   - the threads' time on a CPU (/proc/<pid>/task/*/schedstat, first field);
#   runs     - how often a thread of it was put on a CPU (schedstat's third field): each
#              wake-up counts once, and so does a preemption, which at rest is rare.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-60}

if [[ "${VELLIN_APP_WAKEUPS_INSIDE:-}" != 1 ]]; then
    VELLIN_APP_WAKEUPS_INSIDE=1 exec "$here/../tests/harness/run-session" --x -- "$0" "$build" "$seconds"
fi

vellin=$build/bin/vellin
data=$XDG_DATA_HOME/Vellin
logs=$HOME/logs/work
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# Per thread: id, CPU ns, runs (VELLIN_APP_WAKEUPS_THREADS=1 lists them by name).
threads() { for task in /proc/"$1"/task/*; do echo "$(cat "$task"/comm) $(cut -d' ' -f3 "$task"/schedstat)"; done; }
sample() { for task in /proc/"$1"/task/*; do echo "${task##*/} $(cut -d' ' -f1,3 "$task"/schedstat)"; done; }
wait_for_window() {
    local deadline=$((SECONDS + 20))
    until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || { echo "no window $1" >&2; exit 1; }
    done
}

# The prompt time is the start of the logical day: today is owed unless listed.
write_files() {
    mkdir -p "$data" "$logs" "$XDG_CONFIG_HOME/com.quorvane"
    printf '[General]\nhelperPromptShown=true\n' >"$XDG_CONFIG_HOME/com.quorvane/vellin.conf"
    printf '{\n  "interruptLogout" : true,\n  "logs" : [\n    {\n      "folderPath" : "%s",\n      "format" : "markdown",\n      "id" : "work",\n      "isRequired" : true,\n      "name" : "Work",\n      "template" : ""\n    }\n  ],\n  "promptHour" : 4,\n  "promptMinute" : 0,\n  "schemaVersion" : 1\n}' \
        "${logs//\//\\/}" >"$data/config.json"
    printf '{\n  "completed" : {\n    "work" : [\n      %s\n    ]\n  },\n  "installedOn" : "2020-01-01",\n  "schemaVersion" : 2\n}' \
        "$1" >"$data/state.json"
}

today=$(date -d "now - 4 hours" +%F)
yesterday=$(date -d "now - 28 hours" +%F)

# label program title hide
measure() {
    local pid before after
    "$2" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_for_window "$3"
    if [[ $4 == yes ]]; then
        # Escape reaches the prompt once it has taken the keyboard after the user's pause, and
        # keys are kept out of it for a quiet second after that.
        while [[ -n $(xdotool search --onlyvisible --name "$3" 2>/dev/null) ]]; do
            sleep 1.5
            xdotool key Escape
        done
    fi
    sleep 10
    before=$(sample "$pid")
    [[ -z ${VELLIN_APP_WAKEUPS_THREADS:-} ]] || threads "$pid" >"${TMPDIR:-/tmp}/threads.before"
    sleep "$seconds"
    after=$(sample "$pid")
    [[ -z ${VELLIN_APP_WAKEUPS_THREADS:-} ]] || { threads "$pid" | paste "${TMPDIR:-/tmp}/threads.before" - >&2; }
    # A thread that ended meanwhile is left out; one that began counts from its start.
    awk -v label="$1" -v s="$seconds" '
        NR == FNR { cpu[$1] = $2; runs[$1] = $3; next }
        { dc += $2 - cpu[$1]; dr += $3 - runs[$1] }
        END { printf "%-34s CPU %7.1f ms/min   runs %6.0f /min\n", label, dc / 1e6 * 60 / s, dr * 60 / s }
    ' <(echo "$before") <(echo "$after")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

measure "bare window, editor focused" "$build/bench/vellin-bare-editor" '^Bare editor$' no
write_files "\"$yesterday\""
measure "vellin, prompt shown" "$vellin" '^Vellin$' no
measure "bare window" "$build/bench/vellin-bare-window" '^Bare$' no
write_files "\"$yesterday\", \"$today\""
measure "vellin, hidden, nothing owed" "$vellin" '^Vellin$' yes
