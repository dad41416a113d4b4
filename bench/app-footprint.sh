#!/usr/bin/env bash
# The application beside a bare QApplication that shows one window, in one private desktop
# (Xvfb with openbox):
#   bench/app-footprint.sh [build-dir] [seconds]      (defaults: build, 60)
# Prints, for both: time from start to the window mapped (median of five starts; also for a bare
# window holding a focused text editor), RSS after 10 s, and CPU time over [seconds]; for the
# application with the prompt shown (an entry owed) and hidden. Then the time from Ctrl+Return to
# a 5 MB entry file grown, and from a key press to the draft on disk (at most a second by design:
# the pause a draft waits for, or sooner when the prompt's check every two seconds saves it).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-60}

if [[ "${VELLIN_APP_FOOTPRINT_INSIDE:-}" != 1 ]]; then
    VELLIN_APP_FOOTPRINT_INSIDE=1 exec "$here/../tests/harness/run-session" --x -- "$0" "$build" "$seconds"
fi

vellin=$build/bin/vellin
bare=$build/bench/vellin-bare-window
# Text on screen needs the font database, which an empty window never loads.
editor=$build/bench/vellin-bare-editor
data=$XDG_DATA_HOME/Vellin
logs=$HOME/logs/work
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
rss_kb() { awk '$1 == "VmRSS:" { print $2 }' /proc/"$1"/status; }
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.1f", sum / 1e6 }'; }
# xdotool's own --sync polls only twice a second: too coarse for a start time.
wait_for_window() {
    local deadline=$((SECONDS + 20))
    until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || { echo "no window $1" >&2; exit 1; }
    done
}
stop() { kill "$1"; wait "$1" 2>/dev/null || true; }
# The prompt takes the keyboard once the user has paused and then keeps keys out for a quiet
# second, so that typing meant for another window does not land in it; that second can begin a
# moment after the window manager already shows the prompt active.
wait_for_keyboard() {
    local deadline=$((SECONDS + 20))
    until [[ $(xdotool getactivewindow 2>/dev/null) == "$(xdotool search --onlyvisible --name "$1" | head -1)" ]]; do
        ((SECONDS < deadline)) || { echo "no keyboard for $1" >&2; exit 1; }
        sleep 0.1
    done
    sleep 2.5
}

# today owed whatever the time: the prompt time is the start of the logical day.
write_files() {
    local completed=$1
    mkdir -p "$data" "$logs" "$XDG_CONFIG_HOME/com.quorvane"
    printf '[General]\nhelperPromptShown=true\n' >"$XDG_CONFIG_HOME/com.quorvane/vellin.conf"
    cat >"$data/config.json" <<JSON
{
  "interruptLogout" : true,
  "logs" : [
    {
      "folderPath" : "${logs//\//\\/}",
      "format" : "markdown",
      "id" : "work",
      "isRequired" : true,
      "name" : "Work",
      "template" : ""
    }
  ],
  "promptHour" : 4,
  "promptMinute" : 0,
  "schemaVersion" : 1
}
JSON
    printf '{\n  "completed" : {\n    "work" : [\n      %s\n    ]\n  },\n  "installedOn" : "2020-01-01",\n  "schemaVersion" : 2\n}' \
        "$completed" >"$data/state.json"
}

today=$(date -d "now - 4 hours" +%F)
yesterday=$(date -d "now - 28 hours" +%F)

start_time() {
    local program=$1 title=$2 times=()
    for _ in 1 2 3 4 5; do
        local t0 pid
        t0=$(now_ms)
        "$program" >/dev/null 2>&1 &
        pid=$!
        wait_for_window "$title"
        times+=($(($(now_ms) - t0)))
        stop "$pid"
        sleep 0.5
    done
    printf '%s\n' "${times[@]}" | median
}

write_files "\"$yesterday\""
echo "start to window mapped, median of 5 (ms): vellin $(start_time "$vellin" '^Vellin$'), bare $(start_time "$bare" '^Bare$'), bare editor $(start_time "$editor" '^Bare editor$')"

footprint() {
    local label=$1 program=$2 title=$3 hide=$4 pid cpu0
    "$program" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_for_window "$title"
    if [[ $hide == yes ]]; then
        wait_for_keyboard "$title"
        xdotool key Escape
    fi
    sleep 10
    echo "$label: RSS after 10 s $(rss_kb "$pid") kB"
    cpu0=$(cpu_ms "$pid")
    sleep "$seconds"
    echo "$label: CPU over ${seconds} s $(awk -v a="$cpu0" -v b="$(cpu_ms "$pid")" 'BEGIN { printf "%.1f", b - a }') ms"
    stop "$pid"
}

footprint "bare window" "$bare" '^Bare$' no
write_files "\"$yesterday\""
footprint "vellin, prompt shown" "$vellin" '^Vellin$' no
write_files "\"$yesterday\", \"$today\""
footprint "vellin, prompt hidden" "$vellin" '^Vellin$' yes

# Submitting into a day whose file already holds 5 MB.
write_files "\"$yesterday\""
head -c 5000000 /dev/zero | tr '\0' 'x' >"$logs/$today.md"
"$vellin" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
wait_for_window '^Vellin$'
wait_for_keyboard '^Vellin$'
xdotool type --delay 5 "Evening words"
sleep 1.5
size=$(stat -c %s "$logs/$today.md")
t0=$(now_ms)
xdotool key ctrl+Return
until_true() { local deadline=$((SECONDS + 20)); until "$@"; do ((SECONDS < deadline)) || { echo "gave up waiting: $*" >&2; exit 1; }; done; }
grown() { [[ $(stat -c %s "$logs/$today.md") != "$size" ]]; }
until_true grown
echo "Ctrl+Return to the 5 MB file grown: $(($(now_ms) - t0)) ms"

# A key press in a new day's tab to its draft on disk.
stop "$pid"
write_files "\"$yesterday\""
rm -f "$logs"/*
"$vellin" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
wait_for_window '^Vellin$'
wait_for_keyboard '^Vellin$'
t0=$(now_ms)
xdotool key a
until_true test -s "$logs/${today}_draft.md"
echo "key press to draft on disk: $(($(now_ms) - t0)) ms (a second at most is the deliberate pause)"
