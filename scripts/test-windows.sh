#!/usr/bin/env bash
# Cross-builds the whole program for Windows with MinGW-w64 and the project's Qt kit (built once
# by scripts/build-qt-windows.sh, about 40 minutes, then reused) into build-windows/, and runs its
# tests under Wine: the core's, the Windows back ends' (the serial port through a Wine COM link to
# the simulated instrument), the window's, the hot keys' and the command line's. Installs what is
# missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh build-windows Release
cmake --build "$dir" -j"$(nproc)"

export WINEPREFIX="$PWD/$dir/wine" WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
# One Wine server for the whole run, it and its services started with no output of ours: a
# service that held a test's output open would keep CTest waiting, and a server per test costs
# seconds. The first start fills the prefix (about 10 s).
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
trap 'wineserver -k 2>/dev/null || true' EXIT
wine wineboot --init >/dev/null 2>&1 </dev/null
# The window's tests listen on the fixed port 8888, as on Linux they run one at a time.
ctest --test-dir "$dir" --output-on-failure -j2 --timeout 120
