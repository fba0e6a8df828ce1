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
    # The build compiles a target's files in batches; clang-tidy reads each file alone, with the
    # command of its batch.
    mkdir -p build/tidy
    /usr/bin/python3 - build/compile_commands.json build/tidy/compile_commands.json <<'END'
import json, re, sys
entries = []
for entry in json.load(open(sys.argv[1])):
    files = [entry["file"]]
    if "/Unity/unity_" in entry["file"]:
        files = re.findall(r'^#include "([^"]+)"', open(entry["file"]).read(), re.M)
    entries += [dict(entry, file=file, command=entry["command"].replace(entry["file"], file)) for file in files]
json.dump(entries, open(sys.argv[2], "w"), indent=1)
END
    # The Windows back ends are checked by the Windows build's compiler only: clang-tidy here has no
    # Windows headers.
    git ls-files 'src/*.cpp' | grep -v '/windows/' | sed "s#^#$PWD/#" |
        xargs run-clang-tidy -quiet -p build/tidy -j"$jobs" >build/clang-tidy.log 2>&1 ||
        { grep -E 'warning:|error:' build/clang-tidy.log | sort -u >&2; exit 1; }
    echo "check-style: clang-tidy clean"
fi
