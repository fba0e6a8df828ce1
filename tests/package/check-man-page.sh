#!/usr/bin/env bash
# check-man-page.sh PROGRAM PAGE: fails when an option that "PROGRAM --help" prints is missing from
# the man page source PAGE, or when PAGE has no exit status or files section.
set -euo pipefail
program=$1
page=$2

options=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
if [ -z "$options" ]; then
    echo "$program --help names no option" >&2
    exit 1
fi

failed=0
for option in $options; do
    # roff writes every "-" as "\-"; the option must not continue into a longer one.
    roff=$(sed 's/-/\\\\-/g' <<<"$option")
    if ! grep -qE -- "${roff}([^a-z\\\\]|$)" "$page"; then
        echo "$page: $option is missing" >&2
        failed=1
    fi
done
for section in 'EXIT STATUS' 'FILES'; do
    if ! grep -qE "^\.SH \"?$section\"?$" "$page"; then
        echo "$page: no section $section" >&2
        failed=1
    fi
done
exit $failed
