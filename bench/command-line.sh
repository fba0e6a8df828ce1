#!/usr/bin/env bash
# Start-to-exit time of `zlv-analyser --identify` on a port that does not exist, with nothing
# attached, beside /bin/true (the cost of starting any process here) and the window's
# press-to-grid time for the same port. Usage: bench/command-line.sh [RUNS] (default 50).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
port=/dev/zlv-absent-port
cmake -S . -B build -DZLV_BENCH=ON >/dev/null
cmake --build build -j2 --target zlv-analyser zlv-bench-window-press >/dev/null
analyser=build/src/app/zlv-analyser

# Milliseconds from start to exit of one command.
elapsed() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e6 }'
}

summary() {
    sort -n | awk -v name="$1" '{ v[NR] = $1; s += $1 }
        END { printf "%-44s runs %3d  median %7.2f ms  mean %7.2f ms  min %7.2f ms  max %7.2f ms\n",
              name, NR, v[int((NR + 1) / 2)], s / NR, v[1], v[NR] }'
}

# Mean CPU time (user + system) of one run: on a loaded machine the wall time mostly measures
# the queue for a core, the CPU time what the program itself costs.
cpu() {
    local TIMEFORMAT='%U %S' times
    times=$({ time for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1 || true; done; } 2>&1)
    awk -v t="$times" -v n="$runs" 'BEGIN { split(t, f, " "); printf "    cpu (user + system) per run %7.2f ms\n", (f[1] + f[2]) * 1000 / n }'
}

bench() {
    local name=$1
    shift
    for _ in $(seq "$runs"); do elapsed "$@"; done | summary "$name"
    cpu "$@"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
"$analyser" --identify --port "$port" >/dev/null 2>&1 || true # warm the file cache
bench "/bin/true" /bin/true
bench "zlv-analyser --identify --port (absent)" env -u DISPLAY "$analyser" --identify --port "$port"
bench "zlv-analyser --version" env -u DISPLAY "$analyser" --version
QT_QPA_PLATFORM=offscreen build/bench/window-press/zlv-bench-window-press "$port" "$runs" 2>/dev/null |
    summary "window: press to grid (absent port)"
