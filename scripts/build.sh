#!/usr/bin/env bash
# Builds everything into build/ (or build-sanitize/ with --sanitize: AddressSanitizer + UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    flags=(-DZLV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
# CI sets ZLV_WERROR=1: warnings fail its build.
[ "${ZLV_WERROR:-0}" = 1 ] && flags+=(-DZLV_WERROR=ON)
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
echo "$dir"
