#!/usr/bin/env bash
# Builds everything into build/ (or build-sanitize/ with --sanitize: AddressSanitizer + UBSan);
# further arguments go to `cmake --build` (e.g. --target zlv-instrument-sim), whose progress goes to
# stderr. Prints the folder.
source "$(dirname "$0")/common.sh"

if [ "${1:-}" = "--sanitize" ]; then
    shift
    dir=build-sanitize
    # The sanitizers' reports need line tables, not full debugging information: a fifth less to
    # compile.
    flags=(-DZLV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1)
else
    # The plain build is laid out and hardened as the Debian package is, so that CI packs the build
    # it has tested (tests/package/check-package.sh); its debugging paths stay whole.
    dir=build
    debian_flags "hardening=+all reproducible=-fixfilepath,-fixdebugpath"
    flags=(-DCMAKE_INSTALL_PREFIX=/usr "${debian_flags[@]}")
fi
cmake -S . -B "$dir" "${flags[@]}" "${compiling[@]}" "${werror[@]}" >/dev/null
cmake --build "$dir" -j"$jobs" "$@" >&2
echo "$dir"
