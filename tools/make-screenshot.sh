#!/usr/bin/env bash
# usage: tools/make-screenshot.sh [OUT.png]
# Makes the README's picture of the editor (docs/screenshot.png by default) with
# the command-line host on a virtual display, while the built-in demo loop plays so
# that the spectrum shows. Builds nothing: it expects build/orvane-host and the
# bundle next to it (BUILD_DIR names another build directory).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
bundle="$build/source/Orvane_artefacts/Release/VST3/Orvane.vst3"
output=${1:-docs/screenshot.png}

# Values are normalised as a host sends them (a module type t is t / 16).
# Low: soft clip, bit crush and gain; low mid: sine fold and width; high mid:
# fold, zero cross and a low pass; high: heavy drive, bypassed. The crossovers
# sit off their defaults, and the editor runs 90 ticks (3 s) so that its opening
# animation is long over and the spectrum has the loop's full level.
tools/xvfb-juce.sh "$build/orvane-host" screenshot "$bundle" "$output" --play demo --ticks 90 \
    --set b0m0id=0.0625  --set b0m0val=0.7 \
    --set b0m1id=0.5625  --set b0m1val=0.35 \
    --set b0m2id=0.8125  --set b0m2val=0.6 \
    --set b1m0id=0.4375  --set b1m0val=0.55 \
    --set b1m1id=0.75    --set b1m1val=0.8 \
    --set b2m0id=0.375   --set b2m0val=0.45 \
    --set b2m1id=0.5     --set b2m1val=0.3 \
    --set b2m2id=0.9375  --set b2m2val=0.65 \
    --set b3m0id=0.1875  --set b3m0val=0.6 \
    --set b3bypass=1 \
    --set b1cross=0.3 --set b2cross=0.55 --set b3cross=0.8 \
    --set b1gain=0.6 --set wet=0.85
