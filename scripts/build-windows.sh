#!/usr/bin/env bash
# Cross-builds the whole program and its tests for Windows with MinGW-w64 and the project's Qt kit
# (built once by scripts/build-qt-windows.sh, about 40 minutes, then reused) into build-windows/.
# Its serial tests talk to the simulated instrument of the Linux build, in build/, which
# scripts/test-windows.sh builds. Installs what is missing first. Prints the folder.
source "$(dirname "$0")/common.sh"

source scripts/windows-env.sh build-windows Release \
    -DZLV_INSTRUMENT_SIM="$PWD/build/tools/zlv-instrument-sim/zlv-instrument-sim"
cmake --build "$dir" -j"$jobs" >&2
echo "$dir"
