# Sourced by the Windows scripts: installs what they need on Debian 12, builds or reuses the Qt and
# SQLite kits for Windows, and configures a Windows build of the whole program in $1 with the build
# type $2, with any further CMake arguments. Sets `kit` and `dir`.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing cmake ninja-build ccache g++ g++-mingw-w64-x86-64-posix wine wine64 googletest nsis zip icoutils librsvg2-bin \
    qt6-translations-l10n qt6-l10n-tools xvfb xauth xdotool python3-markdown
kit=$(scripts/build-qt-windows.sh | tail -n 1)
sqlite_kit=$(scripts/build-sqlite-windows.sh | tail -n 1)
dir=$1
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZLV_QT_WINDOWS_KIT="$kit" \
    -DZLV_SQLITE_WINDOWS_KIT="$sqlite_kit" \
    -DCMAKE_PREFIX_PATH="$kit" -DQT_HOST_PATH=/usr -DCMAKE_BUILD_TYPE="$2" \
    -DZLV_GTEST_SOURCE_DIR=/usr/src/googletest "${@:3}" "${compiling[@]}" "${werror[@]}" >/dev/null
