#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and runs them; extra arguments go to each
# benchmark program (e.g. --benchmark_repetitions=5). The log window one draws offscreen.
source "$(dirname "$0")/common.sh"
install_missing "${linux_packages[@]}"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZLV_BENCH=ON "${compiling[@]}" >/dev/null
cmake --build build-bench -j"$jobs" --target report_bench ingest_bench log_window_bench listen_bench journal_bench \
    bench_identify_bench bench_watch_bench
export QT_QPA_PLATFORM=offscreen
for bench in report_bench ingest_bench log_window_bench listen_bench journal_bench bench_identify_bench bench_watch_bench; do
    echo "== $bench"
    build-bench/bench/"$bench" "$@"
done
