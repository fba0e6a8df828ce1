#!/usr/bin/env bash
# Start-to-exit time of `zlv-analyser --identify` on a port that does not exist, with nothing
# attached, of `--version` and of `--list-ports`, beside two floors measured in the same run:
# /bin/true (the cost of starting any process here) and a bare QCoreApplication program; then the
# window's press-to-grid time for the same port. A Release build (build-release/).
# Usage: bench/command-line.sh [RUNS] (default 50).
source "$(dirname "$0")/../scripts/common.sh"
runs=${1:-50}
port=/dev/zlv-absent-port
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZLV_BENCH=ON "${compiling[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target zlv-analyser zlv-bench-window-press zlv-bench-qt-floor >/dev/null
analyser=$build/src/app/zlv-analyser
floor=$build/bench/zlv-bench-qt-floor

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
    awk -v t="$times" -v n="$runs" 'BEGIN { split(t, f, " "); printf "%.3f\n", (f[1] + f[2]) * 1000 / n }'
}

# Prints the wall-time summary and the CPU time; leaves the median wall time and the CPU time in
# $median and $cputime for the ratios.
bench() {
    local name=$1 line
    shift
    line=$(for _ in $(seq "$runs"); do elapsed "$@"; done | summary "$name")
    echo "$line"
    median=$(echo "$line" | awk '{ for (i = 1; i < NF; ++i) if ($i == "median") print $(i + 1) }')
    cputime=$(cpu "$@")
    echo "    cpu (user + system) per run $cputime ms"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $jobs cores"
"$analyser" --identify --port "$port" >/dev/null 2>&1 || true # warm the file cache
bench "/bin/true" /bin/true
true_wall=$median true_cpu=$cputime
bench "bare QCoreApplication program" env -u DISPLAY "$floor"
qt_wall=$median qt_cpu=$cputime
# One command of the analyser, with its ratios to both floors.
command() {
    bench "zlv-analyser $*" env -u DISPLAY "$analyser" "$@"
    echo "    against /bin/true: wall $(ratio "$median" "$true_wall"), cpu $(ratio "$cputime" "$true_cpu");" \
        "against the bare Qt program: wall $(ratio "$median" "$qt_wall"), cpu $(ratio "$cputime" "$qt_cpu")"
}
command --identify --port "$port"
command --version
command --list-ports
QT_QPA_PLATFORM=offscreen "$build"/bench/window-press/zlv-bench-window-press "$port" "$runs" 2>/dev/null |
    summary "window: press to grid (absent port)"
