#!/usr/bin/env bash
# Run on an X server (run-under-xvfb.sh): starts the installed analyser from PATH, waits for its main
# window and checks that the desktop can match it to the installed desktop entry and show its icon.
set -euo pipefail
desktop=/usr/share/applications/org.example.zlv_analyser.desktop
title="ЗЛВ Анализатор ВПО v1.1"

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
zlv-analyser >"$XDG_RUNTIME_DIR/out" 2>&1 &
analyser=$!
trap 'kill "$analyser" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$analyser" --name "^$title\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$analyser" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "no window \"$title\" from the installed analyser" >&2
    cat "$XDG_RUNTIME_DIR/out" >&2
    exit 1
fi

wmClass=$(xprop -id "$window" WM_CLASS)
startupClass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
if [[ "$wmClass" != *"\"$startupClass\""* ]]; then
    echo "StartupWMClass=$startupClass does not match the window's $wmClass" >&2
    exit 1
fi
# Qt may set the icon just after the window is mapped. The property is read whole before it is
# looked at: `xprop | grep -q` fails under pipefail whenever grep stops reading first.
icon=""
for _ in $(seq 50); do
    icon=$(xprop -id "$window" _NET_WM_ICON)
    [[ "$icon" == *=* ]] && break
    sleep 0.1
done
if [[ "$icon" != *=* ]]; then
    echo "the window has no icon (_NET_WM_ICON)" >&2
    exit 1
fi

# SIGTERM closes the window; the analyser must then exit cleanly.
kill -TERM "$analyser"
status=0
wait "$analyser" || status=$?
if [ "$status" -ne 0 ]; then
    echo "the analyser exited with $status after SIGTERM" >&2
    exit 1
fi
echo "window \"$title\" shown, WM_CLASS matches StartupWMClass=$startupClass, icon set"
