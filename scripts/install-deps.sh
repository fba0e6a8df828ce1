#!/usr/bin/env bash
# Installs the Debian packages the analyser and its tests need; does nothing when all are present.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-serialport-dev libqt6svg6 qt6-qpa-plugins
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libudev-dev libhidapi-dev libxcb1-dev libxcb-keysyms1-dev libxtst-dev libsqlite3-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev umockdev
    clang libclang-rt-14-dev clang-format clang-tidy
    xvfb xauth xdotool x11-utils fonts-liberation2
    qt6-wayland weston dbus-daemon libglib2.0-bin at-spi2-core python3-gi gir1.2-atspi-2.0
    librsvg2-bin dpkg-dev desktop-file-utils appstream lintian man-db
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
