#!/usr/bin/env bash
# Cross-builds the whole program for Windows with MinGW-w64 and the project's Qt kit (built once
# by scripts/build-qt-windows.sh, about 40 minutes, then reused) into build-windows/, and runs its
# tests under Wine on a virtual X server: the core's, the Windows back ends' (the serial port against the
# pseudo-terminal instrument of the Linux build, build/, on COM ports of Wine), the window's, the
# hot keys' and the command line's. Installs what is missing first.
source "$(dirname "$0")/common.sh"

install_missing "${linux_packages[@]}"
scripts/build.sh --target zlv-instrument-sim >/dev/null

source scripts/windows-env.sh build-windows Release \
    -DZLV_INSTRUMENT_SIM="$PWD/build/tools/zlv-instrument-sim/zlv-instrument-sim"
cmake --build "$dir" -j"$jobs"

source scripts/wine-session.sh
# The desktop is held for the whole run by one program started here (see its source), so the
# window tests neither start it anew nor wait for it to end: about 20 s a test otherwise.
wine "$dir/bin/zlv-test-desktop.exe" >/dev/null 2>&1 </dev/null &
ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 120
