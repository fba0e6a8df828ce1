#!/usr/bin/env bash
# Start time of the window for Windows under Wine: from starting the process to its window shown
# on a virtual X server, for zlv-analyser.exe and, as the floor, an empty Qt Widgets window built
# with the same kit; the two alternate in one run. The Release build of the Windows tests
# (build-windows/), with the benchmark option on. Usage: bench/windows-start.sh [RUNS] (default 20).
source "$(dirname "$0")/../scripts/windows-env.sh" build-windows Release -DZLV_BENCH=ON
runs=${1:-20}
cmake --build "$dir" -j"$jobs" --target zlv-analyser zlv-bench-minimal-window >/dev/null

source scripts/wine-session.sh

# Milliseconds from starting the program until a window titled $1 is shown; then it is ended.
startToWindow() {
    local title=$1 start end pid
    shift
    # The analyser's port from the run before is free again before the next one starts.
    while ss -ltn | grep -q ':8888 '; do sleep 0.05; done
    start=$(date +%s%N)
    wine "$@" >/dev/null 2>&1 </dev/null &
    pid=$!
    local shown=0
    for _ in $(seq 3000); do
        xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && shown=1 && break
        sleep 0.01
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ "$shown" = 0 ]; then
        echo "no window titled $title was shown" >&2
        return 1
    fi
    awk -v ns=$((end - start)) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

bin=$dir/bin
startToWindow zlv-bench-minimal-window "$bin/zlv-bench-minimal-window.exe" >/dev/null # warm the file cache
analyser=() floor=()
for _ in $(seq "$runs"); do
    ms=$(startToWindow zlv-bench-minimal-window "$bin/zlv-bench-minimal-window.exe")
    floor+=("$ms")
    ms=$(startToWindow 'ЗЛВ Анализатор ВПО' "$bin/zlv-analyser.exe")
    analyser+=("$ms")
done
floorMedian=$(printf '%s\n' "${floor[@]}" | median)
analyserMedian=$(printf '%s\n' "${analyser[@]}" | median)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $jobs cores; $runs runs each"
echo "empty Qt Widgets window (floor): median $floorMedian ms  (${floor[*]})"
echo "zlv-analyser.exe:                median $analyserMedian ms  (${analyser[*]})"
awk -v a="$analyserMedian" -v b="$floorMedian" 'BEGIN { printf "ratio of the medians: %.2fx\n", a / b }'
