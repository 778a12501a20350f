#!/usr/bin/env bash
# usage: fuzz/run-fuzz.sh [SECONDS] [BUILD_DIR]
# Builds the state-restore fuzzer with clang (libFuzzer, ASan, UBSan) and runs it
# for SECONDS (default 60) on a copy of the seed corpus, so the repository's
# corpus stays as it is. Exits non-zero when the fuzzer finds a failure; the
# crashing input is left in the build directory.
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
build=${2:-$here/../build-fuzz}
jobs=${FUZZ_BUILD_JOBS:-4}

CC=${CC:-clang-14} CXX=${CXX:-clang++-14} \
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_state_restore -j "$jobs"

corpus=$build/corpus
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$here"/corpus/* "$corpus"/

cd "$build"
# UBSan must stop the run, not only print; leaks are checked at exit.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The fuzzer needs no display: given none, JUCE would connect to ":0.0".
export DISPLAY=none
set +e
./fuzz_state_restore -max_total_time="$seconds" -max_len=8192 -timeout=10 \
                     -rss_limit_mb=4096 -print_final_stats=1 "$corpus" >fuzz.log 2>&1
status=$?
set -e

grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|ERROR|failed|SUMMARY|Test unit written" fuzz.log || true
echo "fuzz run: exit $status, log in $build/fuzz.log"
exit "$status"
