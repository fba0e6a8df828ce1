#!/usr/bin/env bash
# Builds build/zlv-analyser_<version>_<arch>.deb: a Release build with Debian's hardening flags in
# build-package/, packed by cpack. Prints the package's path last.
source "$(dirname "$0")/common.sh"
install_missing "${linux_packages[@]}"

dir=build-package
# Two builds of one commit give the same files: the commit's time stands in for every build time
# (rcc, gzip), and dpkg-buildflags maps this directory to "." in everything compiled.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
debian_flags hardening=+all

# Only the packed programs are built: installing skips the "build everything" step.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr "${debian_flags[@]}" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${compiling[@]}" >/dev/null
cmake --build "$dir" -j"$jobs" --target zlv-analyser zlv-instrument-sim zlv-report-send zlv_packaging_files

rm -f "$dir"/zlv-analyser_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/zlv-analyser_*.deb)
mkdir -p build
cp "$deb" build/
echo "build/$(basename "$deb")"
