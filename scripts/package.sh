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
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Only the packed programs are built: installing skips the "build everything" step.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$dir" -j"$jobs" --target zlv-analyser zlv-instrument-sim zlv-report-send zlv_packaging_files

rm -f "$dir"/zlv-analyser_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/zlv-analyser_*.deb)
mkdir -p build
cp "$deb" build/
echo "build/$(basename "$deb")"
