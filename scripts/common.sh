# Sourced by every script of the tree: goes to the tree's root and sets what they all share.
#   jobs      the machine's cores, for every build and test run
#   werror    the CMake arguments of warnings as errors, for every build configured here
#   compiling the CMake arguments of the compiler cache, for every build configured here
#   CMAKE_GENERATOR  Ninja for every new build folder
#   sudo      empty for root, else "sudo"
#   apt_get ARGUMENTS...         apt-get, non-interactive, waiting for the package system's lock
#   install_missing PACKAGE...   installs the Debian packages among these that are not installed
#   debian_flags OPTIONS         sets `debian_flags`: CMake arguments with Debian's build flags
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=$(nproc)
# ZLV_WERROR=1 (CI sets it) turns warnings into errors, 0 turns that off; unset, a build keeps what
# it was configured with.
werror=()
case "${ZLV_WERROR:-}" in
1) werror=(-DZLV_WERROR=ON) ;;
0) werror=(-DZLV_WERROR=OFF) ;;
esac

# New build folders are Ninja's: it does nothing in a tenth of a second where make took three, and a
# clean build takes 8% less. A folder configured before keeps its generator.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}

# Every build compiles through ccache, whose cache lives beside the Windows kits and outlives the
# tree: a clone built again in the same folder compiles only what changed. A clone in another folder
# compiles everything: a batch includes its files, and the tests name theirs, by full path.
compiling=(-DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)")
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/zlv-analyser/ccache}

# What the Linux build, its tests and its package need.
linux_packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-serialport-dev libqt6svg6 qt6-qpa-plugins
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n poppler-utils
    libudev-dev libhidapi-dev libxcb1-dev libxcb-keysyms1-dev libxtst-dev libsqlite3-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev umockdev libumockdev-dev
    clang libclang-rt-14-dev clang-format clang-tidy
    xvfb xauth xdotool x11-utils fonts-liberation2
    qt6-wayland weston dbus-daemon libglib2.0-bin at-spi2-core python3-gi gir1.2-atspi-2.0
    librsvg2-bin dpkg-dev desktop-file-utils appstream lintian man-db
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Another apt-get or dpkg (an unattended upgrade, another script) holds the lock for a while at
# most: each apt-get waits for it up to 10 minutes.
apt_get() {
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Debian's compiler and linker flags for the DEB_BUILD_MAINT_OPTIONS given; lintian looks for the
# hardening ones in a package's programs and libraries.
debian_flags() {
    local cxxflags ldflags
    cxxflags="$(DEB_BUILD_MAINT_OPTIONS=$1 dpkg-buildflags --get CPPFLAGS) $(DEB_BUILD_MAINT_OPTIONS=$1 dpkg-buildflags --get CXXFLAGS)"
    ldflags=$(DEB_BUILD_MAINT_OPTIONS=$1 dpkg-buildflags --get LDFLAGS)
    debian_flags=(-DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags")
}
