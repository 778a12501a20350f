#!/usr/bin/env bash
# Installs the dependencies, builds everything (plug-in, host, tests, sanitizer
# and fuzzing builds, benchmarks) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 900
