# Sourced by the agent benchmarks. Lays out one case inside the current session: the agent and
# a stand-in application in a prefix, the Store files in $XDG_DATA_HOME.
#   prepare_case <case> <build-dir> <prefix>
# The agent is the build's, or $VELLIN_AGENT when set (to measure another build beside it).
# Cases:
#   fresh      a fresh install: the default files, nothing owed
#   owed       today's entry owed, so the agent launches the application and it keeps running
#   ten-years  six logs written every day for ten years (a 438 KB state.json), nothing owed

agent_cases=(fresh owed ten-years)

prepare_case() {
    local case=$1 build=$2 prefix=$3
    mkdir -p "$prefix/libexec" "$prefix/bin"
    cp "${VELLIN_AGENT:-$build/libexec/vellin-agent}" "$prefix/libexec/vellin-agent"
    cp "$build/tests/vellin-fixture-app" "$prefix/bin/vellin"
    case $case in
        fresh) ;;
        owed) "$build/bench/vellin-bench-store-files" owed "$prefix/logs" ;;
        ten-years) "$build/bench/vellin-bench-store-files" ten-years ;;
        *) echo "unknown case $case" >&2; return 2 ;;
    esac
}

# Ends the application the agent launched, found by its bus name.
stop_launched_application() {
    local application
    application=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:com.quorvane.vellin 2>/dev/null |
        awk '/uint32/ { print $2 }' || true)
    [[ -n "$application" ]] && kill "$application" 2>/dev/null || true
}
