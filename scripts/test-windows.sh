#!/usr/bin/env bash
# Runs the tests of the Windows build (scripts/build-windows.sh, which this runs first, after the
# Linux build's simulated instrument) under Wine on a virtual X server: the core's, the Windows back
# ends' (the serial port against that instrument on COM ports of Wine), the window's, the hot keys'
# and the command line's.
source "$(dirname "$0")/common.sh"
install_missing "${linux_packages[@]}"
scripts/build.sh --target zlv-instrument-sim >/dev/null
dir=$(scripts/build-windows.sh | tail -n 1)

source scripts/wine-session.sh
# The desktop is held for the whole run by one program started here (see its source), so the
# window tests neither start it anew nor wait for it to end: about 20 s a test otherwise.
wine "$dir/bin/zlv-test-desktop.exe" >/dev/null 2>&1 </dev/null &
ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 120
