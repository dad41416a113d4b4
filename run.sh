#!/usr/bin/env bash
# Installs what is missing, builds Vellin in build/, and starts it. The application starts its
# background helper once the user turns it on.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

exec build/bin/vellin "$@"
