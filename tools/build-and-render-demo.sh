#!/usr/bin/env bash
# Installs the dependencies, builds the plug-in and renders the built-in demo
# through the built Orvane.vst3 with the command-line host.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target orvane-host --parallel "$(nproc)"

bundle="$build/source/Orvane_artefacts/Release/VST3/Orvane.vst3"
output="$PWD/orvane-demo.wav"

# Low: soft clip and a touch of bit crush; low mid: sine fold; high mid: sample
# divide and width; high: heavy drive through a low pass. Values are normalised
# as a host sends them (a module type t is t / 16).
"$build/orvane-host" render "$bundle" "$output" \
    --set b0m0id=0.0625  --set b0m0val=0.7 \
    --set b0m1id=0.5625  --set b0m1val=0.45 \
    --set b1m0id=0.4375  --set b1m0val=0.55 \
    --set b2m0id=0.625   --set b2m0val=0.6 \
    --set b2m1id=0.75    --set b2m1val=0.9 \
    --set b3m0id=0.1875  --set b3m0val=0.6 \
    --set b3m1id=0.9375  --set b3m1val=0.35 \
    --set b3gain=0.42

echo "Rendered the demo through $bundle"
echo "Listen to: $output"
