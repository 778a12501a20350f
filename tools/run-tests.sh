#!/usr/bin/env bash
# Installs the dependencies, builds everything (plug-in, host, tests, sanitizer
# builds, benchmarks), runs the saved-state fuzzer for a minute and then the
# whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"

# The saved-state fuzzer: its own clang build with libFuzzer and the sanitizers,
# run for one minute on a copy of the seed corpus.
FUZZ_BUILD_JOBS=$(nproc) fuzz/run-fuzz.sh 60 "$(realpath -m "$build")/fuzz"

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 900
