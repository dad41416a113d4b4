#!/usr/bin/env bash
# Installs what is missing, builds Vellin in build/, and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

agent=build/libexec/vellin-agent
app=build/bin/vellin
started=false
if [[ -x "$agent" ]]; then
    # The agent keeps running in the background; a second one exits on its own.
    nohup "$agent" >/dev/null 2>&1 &
    echo "Started the background agent ($agent)."
    started=true
fi
if [[ -x "$app" ]]; then
    exec "$app"
fi
if [[ $started == false ]]; then
    echo "Built. There is no program to start yet."
fi
