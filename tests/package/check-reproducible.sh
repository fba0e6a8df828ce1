#!/usr/bin/env bash
# Builds the .deb of the committed HEAD twice, in two fresh clones at different paths, and compares
# the packages: the same files with the same contents and control data (time stamps aside).
# Takes two full Release builds, so it is run by hand, not by CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for build in one two-at-another-path; do
    git clone -q . "$work/$build"
    "$work/$build/scripts/package.sh" >"$work/$build.log" 2>&1 || { cat "$work/$build.log" >&2; exit 1; }
    deb=$(ls "$work/$build"/build/zlv-analyser_*.deb)
    dpkg-deb -x "$deb" "$work/$build.root"
    dpkg-deb -e "$deb" "$work/$build.control"
    # Mode, owner, size and path of every entry; the date and time columns are left out.
    dpkg-deb -c "$deb" | awk '{ print $1, $2, $3, $6 }' >"$work/$build.list"
done

status=0
diff -u "$work/one.list" "$work/two-at-another-path.list" || status=1
diff -r "$work/one.root" "$work/two-at-another-path.root" || status=1
diff -r "$work/one.control" "$work/two-at-another-path.control" || status=1
if [ "$status" -eq 0 ]; then
    echo "check-reproducible: both packages hold the same $(wc -l <"$work/one.list") entries with the same contents"
fi
exit $status
