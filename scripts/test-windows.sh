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

export WINEPREFIX="$PWD/$dir/wine" WINEDEBUG=-all
unset WAYLAND_DISPLAY
# Wine draws its windows on a virtual X server of this run's own: focus, activation and key input
# then behave as on a desktop, which the window's and the hot keys' tests need.
displayFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayFile" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do grep -q '^[0-9][0-9]*$' "$displayFile" && break; sleep 0.05; done
export DISPLAY=":$(cat "$displayFile")"
rm -f "$displayFile"
# One Wine server for the whole run, it and its services started with no output of ours: a
# service that held a test's output open would keep CTest waiting, and a server per test costs
# seconds. The first start fills the prefix (about 10 s).
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
wine wineboot --init >/dev/null 2>&1 </dev/null
# A test that crashes prints its backtrace and fails at once, rather than waiting out its time-out
# behind a crash dialogue nobody closes.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
ctest --test-dir "$dir" --output-on-failure -j2 --timeout 120
