#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan + UBSan) into build-fuzz/ and runs each for
# SECONDS (default 20) from its seed corpus in tests/fuzz/corpus/NAME. Fails on any finding.
# Longer runs by hand: scripts/fuzz.sh 600
source "$(dirname "$0")/common.sh"
seconds=${1:-20}
install_missing "${linux_packages[@]}"
cmake -S . -B build-fuzz -DZLV_CORE_ONLY=ON -DZLV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ "${compiling[@]}" >/dev/null
cmake --build build-fuzz -j"$jobs" >/dev/null

# Each harness runs on one core: as many at a time as there are cores.
fuzz() {
    local name status=0
    name=$(basename "$1")
    # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
    mkdir -p "build-fuzz/corpus/$name"
    "$1" -max_total_time="$seconds" -max_len=200000 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=build-fuzz/"$name"- "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" \
        >"build-fuzz/$name.log" 2>&1 || status=$?
    echo "$status" >"build-fuzz/$name.status"
}
harnesses=(build-fuzz/tests/fuzz/*Fuzz)
for harness in "${harnesses[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    fuzz "$harness" &
done
wait

status=0
for harness in "${harnesses[@]}"; do
    name=$(basename "$harness")
    if [ "$(cat "build-fuzz/$name.status")" = 0 ]; then
        echo "$name: $(grep -E '^Done [0-9]+ runs' "build-fuzz/$name.log" | tail -n 1), no finding"
    else
        echo "$name: FINDING (see build-fuzz/$name.log)"
        tail -n 30 "build-fuzz/$name.log"
        status=1
    fi
done
exit $status
