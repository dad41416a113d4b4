#!/usr/bin/env bash
# Time from killing the application to its new process owning com.quorvane.vellin, with the
# agent relaunching it, in a private session:
#   bench/relaunch-latency.sh [build-dir] [rounds] [application]
# The application defaults to the build's bin/vellin, else the test fixture that stands in for it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-20}
application=${3:-$build/bin/vellin}
[[ -x "$application" ]] || application=$build/tests/vellin-fixture-app
echo "application: $application"
# The real application must not look for a display it does not need here.
QT_QPA_PLATFORM=offscreen exec "$here/../tests/harness/run-session" -- \
    "$build/bench/vellin-relaunch-latency" "$build/libexec/vellin-agent" "$application" "$rounds"
