#!/usr/bin/env bash
# usage: tools/install-dependencies.sh [PACKAGE...]
# Installs what building and testing Orvane needs from Debian 12's archive, or the
# packages named instead (through sudo when not root).
# Packages already installed are skipped, so a prepared machine needs no network.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config python3
    juce-modules-source                     # JUCE 7.0.5 with its VST3 SDK, CMake package and juceaide
    libgtest-dev libbenchmark-dev           # unit tests and benchmarks
    clang-14 libclang-rt-14-dev             # the fuzzing build (libFuzzer, sanitizers)
    xvfb xauth x11-utils libgl1-mesa-dri    # OpenGL tests in a virtual display (Mesa llvmpipe)
    libegl-dev libgl-dev libopengl-dev      # shader tests: desktop OpenGL through surfaceless EGL
    libx11-dev                              # the host's screenshot reads windows back with Xlib
    libxtst-dev                             # the strict host's editor tests click through XTest
)
if (($# > 0)); then
    packages=("$@")
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
