#!/usr/bin/env bash
# Cross-builds Qt for 64-bit Windows (qtbase: Core, Gui, Widgets, Network and the windows platform
# plugin) from Debian's own qt6-base source with MinGW-w64, and installs it into a kit folder
# outside the tree. A kit already built from the same recipe is reused; the first build takes
# about 40 minutes on two cores. A second run started meanwhile waits for the first and then reuses
# its kit. Prints the kit's path as its last line.
#   ZLV_QT_WINDOWS_KIT   where the kit goes (default ~/.cache/zlv-analyser/qt6-windows)
source "$(dirname "$0")/common.sh"
toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"

kit="${ZLV_QT_WINDOWS_KIT:-$HOME/.cache/zlv-analyser/qt6-windows}"
work="$(dirname "$kit")/qt6-windows-build"

# The host Qt (same version) provides moc, rcc, uic and the host CMake files.
configure_options=(
    -G Ninja
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_optimize_size=ON
    # Qt Test stays: the window's tests run under Wine. Debian's tarball has no wintab sources.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no
    # The font database class behind directwrite3 is only built with direct2d; both go.
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF
    -DFEATURE_openssl=OFF -DFEATURE_glib=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF
)
qt_version=6.4.2
recipe=$(printf '%s\n' "$qt_version" "${configure_options[@]}" | sed "s|$PWD|.|g" | sha256sum | cut -c1-16)

built() { [ -f "$kit/zlv-recipe" ] && [ "$(cat "$kit/zlv-recipe")" = "$recipe" ]; }
if built; then
    echo "$kit"
    exit 0
fi

# One build at a time: a second run (a test script started while the kit is still being built)
# waits here, then finds the kit built, rather than deleting the first run's half-built tree.
mkdir -p "$(dirname "$kit")"
exec {lock}>"$kit.lock"
if ! flock -n "$lock"; then
    echo "Waiting for another build of the Qt kit into $kit" >&2
    flock "$lock"
fi
if built; then
    echo "$kit"
    exit 0
fi

# apt-get source needs a deb-src entry: a copy of the system's deb entries.
sources=/etc/apt/sources.list.d/zlv-deb-src.sources
if [ ! -f "$sources" ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$sources" >/dev/null
    apt_get update -qq
fi
install_missing g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev perl qt6-base-dev qt6-base-dev-tools

mkdir -p "$work"
src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n 1)
if [ -z "$src" ]; then
    (cd "$work" && apt-get source -qq qt6-base >&2)
    src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n 1)
fi

rm -rf "$kit" "$work/build"
echo "Building Qt $qt_version for Windows into $kit (about 40 minutes on two cores)" >&2
cmake -S "$src" -B "$work/build" "${configure_options[@]}" -DCMAKE_INSTALL_PREFIX="$kit" >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log" >&2; exit 1; }
nice -n 10 cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1
echo "$recipe" >"$kit/zlv-recipe"
rm -rf "$work/build"
echo "$kit"
