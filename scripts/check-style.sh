#!/usr/bin/env bash
# The tree's habits, as CI checks them: every C++ file formatted by .clang-format, and clang-tidy
# (.clang-tidy) clean on the program's own sources. Needs a configured build/ (scripts/build.sh).
source "$(dirname "$0")/common.sh"
for tool in clang-format clang-tidy; do
    command -v "$tool" >/dev/null || { echo "check-style: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
# The Windows back ends are checked by the Windows build's compiler only: clang-tidy here has no
# Windows headers.
git ls-files 'src/*.cpp' | grep -v '/windows/' | sed "s#^#$PWD/#" |
    xargs run-clang-tidy -quiet -p build -j"$jobs" >build/clang-tidy.log 2>&1 ||
    { grep -E 'warning:|error:' build/clang-tidy.log | sort -u >&2; exit 1; }
echo "check-style: formatted, and clang-tidy clean"
