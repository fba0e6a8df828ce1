#!/usr/bin/env bash
# The window's press-to-grid time with the real device back ends (bench/window-press), on three
# ports in one run: a path with no port behind it (the floor: the press without any serial talk),
# a pseudo-terminal instrument that never answers, and one that answers at once. A Release build
# (build-release/). Usage: bench/serial-press.sh [PRESSES] (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
presses=${1:-20}
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZLV_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zlv-bench-window-press zlv-instrument-sim >/dev/null
press=$build/bench/window-press/zlv-bench-window-press
sim=$build/tools/zlv-instrument-sim/zlv-instrument-sim

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
# Starts an instrument and leaves its pseudo-terminal's path in $path.
instrument() {
    local out
    out=$(mktemp)
    "$sim" "$@" >"$out" &
    pids+=($!)
    until [ -s "$out" ]; do sleep 0.05; done
    path=$(head -n 1 "$out")
    rm -f "$out"
}

summary() {
    sort -n | awk -v name="$1" '{ v[NR] = $1; s += $1 }
        END { printf "%-36s presses %3d  median %8.2f ms  mean %8.2f ms  min %8.2f ms  max %8.2f ms\n",
              name, NR, v[int((NR + 1) / 2)], s / NR, v[1], v[NR] }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
run() {
    local name=$1 port=$2
    QT_QPA_PLATFORM=offscreen "$press" "$port" "$presses" 2>/dev/null | summary "$name"
}
run "no port (floor)" /dev/zlv-absent-port
instrument --number 1 --silent
run "silent instrument" "$path"
instrument --number 4660
run "answering instrument" "$path"
