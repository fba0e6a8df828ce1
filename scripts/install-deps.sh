#!/usr/bin/env bash
# Installs the Debian packages the analyser, its tests and its package need; does nothing when all
# are present.
source "$(dirname "$0")/common.sh"
install_missing "${linux_packages[@]}"
