#!/usr/bin/env bash
# Installs what is missing, builds the analyser alone (showing the build's progress) and starts it.
# The tests are built by scripts/test.sh.
source "$(dirname "$0")/common.sh"
install_missing "${linux_packages[@]}"
scripts/build.sh --target zlv-analyser >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting the analyser on a virtual X server (xvfb-run); its window is not visible here." >&2
    exec xvfb-run -a -s "-screen 0 1024x768x24" build/src/app/zlv-analyser "$@"
fi
exec build/src/app/zlv-analyser "$@"
