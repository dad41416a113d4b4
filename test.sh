#!/usr/bin/env bash
# Installs what is missing, builds Vellin with its tests in build/, and runs them.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLIN_BUILD_TESTS=ON -DVELLIN_BUILD_BENCHMARKS=ON
cmake --build build

# A run in which CTest found no test is a failure, not a pass. The tests on real desktops need
# large packages and run apart (.ci/run). Each test has its own home, buses and X server, so
# they run side by side; most of their time goes to waiting on timers, the X server and the
# window manager, so two per core.
ctest --test-dir build --output-on-failure --no-tests=error --parallel "$(($(nproc) * 2))" -LE desktop "$@"
