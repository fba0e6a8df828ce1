#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (--sanitize: the same under ASan + UBSan).
source "$(dirname "$0")/common.sh"
install_missing "${linux_packages[@]}"
dir=$(scripts/build.sh "$@" | tail -n 1)

if [ "${1:-}" = "--sanitize" ]; then
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300
