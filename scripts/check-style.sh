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
    # The build compiles each target's files as one; clang-tidy reads them the same way (a third of
    # the time of reading each alone), each target's files included by a file in build/tidy that
    # stands in the files' own folder, beside a copy of that folder's .clang-tidy, so that the
    # folder's checks hold. A file compiled alone is read alone. What this build does not compile (the
    # Windows back ends) is checked by the Windows build's compiler only: clang-tidy here has no
    # Windows headers.
    rm -rf build/tidy
    git ls-files 'src/*.clang-tidy' | while read -r config; do
        mkdir -p "build/tidy/$(dirname "$config")"
        cp "$config" "build/tidy/$config"
    done
    git ls-files 'src/*.cpp' | sed "s#^#$PWD/#" >build/tidy.files
    /usr/bin/python3 - "$PWD" build/compile_commands.json build/tidy.files <<'END' >build/tidy.mains
import json, os, re, sys
root, database, wanted = sys.argv[1], sys.argv[2], set(open(sys.argv[3]).read().split())
entries = []
for entry in json.load(open(database)):
    files = [entry["file"]]
    main = entry["file"]
    if "/Unity/unity_" in entry["file"]:
        files = [f for f in re.findall(r'^#include "([^"]+)"', open(entry["file"]).read(), re.M) if f in wanted]
        if not files:
            continue
        folder = os.path.join(root, "build/tidy", os.path.relpath(os.path.dirname(files[0]), root))
        target = re.search(r"/CMakeFiles/([^/]+)\.dir/", entry["file"]).group(1)
        main = os.path.join(folder, target + "-" + os.path.basename(entry["file"]).split(".")[0] + ".cpp")
        os.makedirs(folder, exist_ok=True)
        with open(main, "w") as batch:
            batch.writelines(f'#include "{f}" // NOLINT(bugprone-suspicious-include)\n' for f in files)
    elif main not in wanted:
        continue
    entries.append(dict(entry, file=main, command=entry["command"].replace(entry["file"], main)))
    print(main)
json.dump(entries, open(os.path.join(root, "build/tidy/compile_commands.json"), "w"), indent=1)
END
    xargs run-clang-tidy -quiet -p build/tidy -j"$jobs" <build/tidy.mains >build/clang-tidy.log 2>&1 ||
        { grep -E 'warning:|error:' build/clang-tidy.log | sort -u >&2; exit 1; }
    echo "check-style: clang-tidy clean"
fi
