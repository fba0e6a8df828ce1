#!/bin/sh
# Runs a command on its own virtual X server, so no two tests ever see each other's key grabs.
set -u

displayFile=$(mktemp)
# -displayfd lets the server pick a free display itself: no race with servers started in parallel.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayFile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$displayFile"' EXIT

tries=0
until grep -q '^[0-9][0-9]*$' "$displayFile"; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 200 ]; then
        echo "run-under-xvfb: Xvfb did not start" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done

DISPLAY=":$(cat "$displayFile")" QT_QPA_PLATFORM=xcb "$@"
