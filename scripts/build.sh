#!/usr/bin/env bash
# Builds everything into build/ (or build-sanitize/ with --sanitize: AddressSanitizer + UBSan).
source "$(dirname "$0")/common.sh"

dir=build
flags=("${werror[@]}")
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    flags+=(-DZLV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$jobs"
echo "$dir"
