#!/usr/bin/env bash
# Cross-builds the whole program for Windows with MinGW-w64 and the project's Qt kit (built once
# by scripts/build-qt-windows.sh, about 40 minutes, then reused) into build-windows/, and runs its
# tests under Wine on a virtual X server: the core's, the Windows back ends' (the serial port against the
# pseudo-terminal instrument, built for this machine into build-native/, on COM ports of Wine), the
# window's, the hot keys' and the command line's. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

native=build-native
cmake -S . -B "$native" -DZLV_CORE_ONLY=ON -DZLV_GTEST_SOURCE_DIR=/usr/src/googletest >/dev/null
cmake --build "$native" --target zlv-instrument-sim -j"$(nproc)"

source scripts/windows-env.sh build-windows Release \
    -DZLV_INSTRUMENT_SIM="$PWD/$native/tools/zlv-instrument-sim/zlv-instrument-sim"
cmake --build "$dir" -j"$(nproc)"

source scripts/wine-session.sh
# The desktop is held for the whole run by one program started here (see its source), so the
# window tests neither start it anew nor wait for it to end: about 20 s a test otherwise.
wine "$dir/bin/zlv-test-desktop.exe" >/dev/null 2>&1 </dev/null &
ctest --test-dir "$dir" --output-on-failure -j2 --timeout 120
