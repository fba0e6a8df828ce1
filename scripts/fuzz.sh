#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan + UBSan) into build-fuzz/ and runs each for
# SECONDS (default 20) from its seed corpus in tests/fuzz/corpus/NAME. Fails on any finding.
# Longer runs by hand: scripts/fuzz.sh 600
source "$(dirname "$0")/common.sh"
seconds=${1:-20}
install_missing "${linux_packages[@]}"
cmake -S . -B build-fuzz -DZLV_CORE_ONLY=ON -DZLV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$jobs" >/dev/null

status=0
for harness in build-fuzz/tests/fuzz/*Fuzz; do
    name=$(basename "$harness")
    # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
    work=build-fuzz/corpus/$name
    mkdir -p "$work"
    if "$harness" -max_total_time="$seconds" -max_len=200000 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=build-fuzz/"$name"- "$work" "tests/fuzz/corpus/$name" >"build-fuzz/$name.log" 2>&1; then
        echo "$name: $(grep -E '^Done [0-9]+ runs' "build-fuzz/$name.log" | tail -n 1), no finding"
    else
        echo "$name: FINDING (see build-fuzz/$name.log)"
        tail -n 30 "build-fuzz/$name.log"
        status=1
    fi
done
exit $status
