#!/usr/bin/env bash
# The tree's habits, as CI checks them: every C++ file formatted by .clang-format ("format"), and
# clang-tidy (.clang-tidy) clean on the program's own sources ("tidy"); both when neither is named.
# clang-tidy reads the compile commands and generated headers of a built build/ (scripts/build.sh).
source "$(dirname "$0")/common.sh"
what=${1:-all}
case "$what" in
format | tidy | all) ;;
*)
    echo "usage: scripts/check-style.sh [format|tidy]" >&2
    exit 2
    ;;
esac
for tool in clang-format clang-tidy; do
    command -v "$tool" >/dev/null || { echo "check-style: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
if [ "$what" != tidy ]; then
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
    echo "check-style: formatted"
fi
if [ "$what" != format ]; then
    # The build's precompiled headers are GCC's, which clang cannot read: clang-tidy reads each file
    # with its own includes only.
    mkdir -p build/tidy
    sed -E 's# -Winvalid-pch##g; s# -include [^ ]*/cmake_pch\.hxx##g' build/compile_commands.json \
        >build/tidy/compile_commands.json
    # The Windows back ends are checked by the Windows build's compiler only: clang-tidy here has no
    # Windows headers.
    git ls-files 'src/*.cpp' | grep -v '/windows/' | sed "s#^#$PWD/#" |
        xargs run-clang-tidy -quiet -p build/tidy -j"$jobs" >build/clang-tidy.log 2>&1 ||
        { grep -E 'warning:|error:' build/clang-tidy.log | sort -u >&2; exit 1; }
    echo "check-style: clang-tidy clean"
fi
