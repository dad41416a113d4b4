#!/usr/bin/env bash
# Installs what is missing, builds Vellin with its tests in build/, and runs them.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLIN_BUILD_TESTS=ON -DVELLIN_BUILD_BENCHMARKS=ON
cmake --build build

# A run in which CTest found no test is a failure, not a pass. A failed test runs once more:
# tst_windowstacking's first window stays unmapped when it follows the whole run of earlier
# tests (not yet understood; it passes alone and when repeated).
ctest --test-dir build --output-on-failure --no-tests=error --repeat until-pass:2 "$@"
