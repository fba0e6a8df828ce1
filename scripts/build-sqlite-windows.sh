#!/usr/bin/env bash
# Builds SQLite for 64-bit Windows from Debian's own sqlite3 source with MinGW-w64: the source's
# `make sqlite3.c` (which needs tclsh) joins the library into one file, compiled into a static
# library. Installs the headers and the library into a kit folder outside the tree; a kit built from
# the same recipe is reused (a minute on two cores). Prints the kit's path as its last line.
#   ZLV_SQLITE_WINDOWS_KIT   where the kit goes (default ~/.cache/zlv-analyser/sqlite3-windows)
set -euo pipefail
cd "$(dirname "$0")/.."

kit="${ZLV_SQLITE_WINDOWS_KIT:-$HOME/.cache/zlv-analyser/sqlite3-windows}"
work="$(dirname "$kit")/sqlite3-windows-build"
compiler=x86_64-w64-mingw32-gcc-posix
archiver=x86_64-w64-mingw32-ar
# The journal opens its file by a UTF-8 name and needs nothing that loads code at run time.
flags=(-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0)
sqlite_version=3.40.1
recipe=$(printf '%s\n' "$sqlite_version" "$compiler" "${flags[@]}" | sha256sum | cut -c1-16)

if [ -f "$kit/zlv-recipe" ] && [ "$(cat "$kit/zlv-recipe")" = "$recipe" ]; then
    echo "$kit"
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt=(-o DPkg::Lock::Timeout=600)

# apt-get source needs a deb-src entry: a copy of the system's deb entries.
sources=/etc/apt/sources.list.d/zlv-deb-src.sources
if [ ! -f "$sources" ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$sources" >/dev/null
    $sudo apt-get "${apt[@]}" update -qq
fi
packages=(gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev tcl make gcc)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

mkdir -p "$work"
src=$(find "$work" -maxdepth 1 -type d -name "sqlite3-$sqlite_version*" | head -n 1)
if [ -z "$src" ]; then
    (cd "$work" && apt-get source -qq sqlite3 >&2)
    src=$(find "$work" -maxdepth 1 -type d -name "sqlite3-$sqlite_version*" | head -n 1)
fi

rm -rf "$kit" "$work/build"
mkdir -p "$work/build" "$kit/include" "$kit/lib"
echo "Building SQLite $sqlite_version for Windows into $kit" >&2
# The one-file source is generated on this machine; only its compilation is for Windows.
(cd "$work/build" && "$src/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { tail -n 40 "$work/build/configure.log" "$work/build/make.log" >&2 2>/dev/null; exit 1; }
nice -n 10 "$compiler" "${flags[@]}" -c "$work/build/sqlite3.c" -o "$work/build/sqlite3.o"
"$archiver" rcs "$kit/lib/libsqlite3.a" "$work/build/sqlite3.o"
cp "$work/build/sqlite3.h" "$work/build/sqlite3ext.h" "$kit/include/"
echo "$recipe" >"$kit/zlv-recipe"
rm -rf "$work/build"
echo "$kit"
