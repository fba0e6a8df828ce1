#!/usr/bin/env bash
# Cross-builds the Qt-free core, its unit tests and the Windows back ends with MinGW-w64 into
# build-windows/, and runs the tests under Wine with no display. The serial tests talk to the
# pseudo-terminal instrument, built for this machine into build-native/. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ g++-mingw-w64-x86-64-posix wine wine64 googletest)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

native=build-native
cmake -S . -B "$native" -DZLV_CORE_ONLY=ON -DZLV_GTEST_SOURCE_DIR=/usr/src/googletest >/dev/null
cmake --build "$native" --target zlv-instrument-sim -j"$(nproc)"

dir=build-windows
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZLV_CORE_ONLY=ON \
    -DZLV_GTEST_SOURCE_DIR=/usr/src/googletest \
    -DZLV_INSTRUMENT_SIM="$PWD/$native/tools/zlv-instrument-sim/zlv-instrument-sim" >/dev/null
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
ctest --test-dir "$dir" --output-on-failure -j2 --timeout 120
