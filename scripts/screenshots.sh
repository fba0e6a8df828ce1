#!/usr/bin/env bash
# Takes the operator's guide's pictures (docs/guide/) from the real program on a virtual X server of
# its own: a simulated instrument on a pseudo-terminal identified by a press, a networked instrument
# reporting over loopback, and each window opened by its keys. With --windows it builds the Windows
# program (build-windows/) and takes the same windows but the bench's under Wine as well (under Wine
# the bench window's picture comes out black).
source "$(dirname "$0")/common.sh"
install_missing "${linux_packages[@]}" x11-apps imagemagick
windows=false
[ "${1:-}" = "--windows" ] && windows=true
scripts/build.sh --target zlv-analyser zlv-window zlv-instrument-sim zlv-report-send >/dev/null

out=$PWD/docs/guide
mkdir -p "$out"
analyser=$PWD/build/src/app/zlv-analyser
sim=$PWD/build/tools/zlv-instrument-sim/zlv-instrument-sim
send=$PWD/build/tools/zlv-report-send/zlv-report-send

userHome=$HOME
# A home of its own: no settings, journal or log-window socket of the user's is touched.
work=$(mktemp -d)
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

displayFile=$work/display
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$displayFile" >/dev/null 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 200); do grep -q '^[0-9][0-9]*$' "$displayFile" && break; sleep 0.05; done
export DISPLAY=":$(cat "$displayFile")" QT_QPA_PLATFORM=xcb

# The window of this title, once it is shown (within 20 s).
window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1) || true
    [ -n "$id" ] || { echo "screenshots: no window \"$1\" was shown" >&2; return 1; }
    echo "$id"
}
# The window raised above the others and drawn, then saved as docs/guide/NAME.png.
shoot() {
    local id=$1 name=$2
    xdotool windowraise "$id"
    sleep 1
    xwd -silent -id "$id" | convert xwd:- "$out/$name.png"
    echo "screenshots: $out/$name.png" >&2
}
# A simulated instrument of this number; prints its pseudo-terminal's path.
instrument() {
    local pipe=$work/sim-$1
    mkfifo "$pipe"
    "$sim" --number "$1" >"$pipe" &
    pids+=($!)
    head -n 1 "$pipe"
}

operator="Иванов И. И."
first=$(instrument 4660)
second=$(instrument 513)
# Earlier identifications, so that the journal has a history to show.
"$analyser" --identify --port "$second" --operator "$operator" >/dev/null || true
"$analyser" --identify --port "$first" --operator "$operator" >/dev/null || true

"$analyser" &
pids+=($!)
main=$(window "ЗЛВ Анализатор ВПО")
# A click in the port field, as a user would, then the instrument's path typed over its text.
xdotool mousemove --window "$main" 30 12 click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$first"
xdotool key --clearmodifiers Return
sleep 3
shoot "$main" main-window
"$send" 127.0.0.1 8888 --number 2512345 >/dev/null
"$send" 127.0.0.1 8888 --number 3700001 --fail-field 9 >/dev/null
sleep 1

xdotool key --clearmodifiers ctrl+alt+r
shoot "$(window FormTest)" log-window
xdotool key --clearmodifiers ctrl+alt+n
shoot "$(window "Сетевые приборы")" network-window
xdotool key --clearmodifiers ctrl+alt+j
shoot "$(window "Журнал")" journal-window
xdotool key --clearmodifiers ctrl+alt+b
bench=$(window "Стенд")
# "Опросить все", the first button.
xdotool mousemove --window "$bench" 50 20 click 1
sleep 2
shoot "$bench" bench-window

kill "${pids[@]}" 2>/dev/null || true

# Under Wine on a display of its own (its session ends with this subshell).
$windows && (
    # The user's home, where the Windows kits are kept; Wine keeps its own prefix in the build.
    export HOME=$userHome
    source scripts/windows-env.sh build-windows Release
    cmake --build "$dir" -j"$jobs" --target zlv-analyser zlv-window >/dev/null
    source scripts/wine-session.sh
    wine "$dir/bin/zlv-analyser.exe" >/dev/null 2>&1 </dev/null &
    main=$(window "ЗЛВ Анализатор ВПО")
    sleep 2
    "$send" 127.0.0.1 8888 --number 2512345 >/dev/null
    "$send" 127.0.0.1 8888 --number 3700001 --fail-field 9 >/dev/null
    sleep 1
    shoot "$main" main-window-windows
    # Each window by its keys, pressed in the main window.
    keys() {
        xdotool windowfocus --sync "$main"
        xdotool key --clearmodifiers "$1"
    }
    keys ctrl+alt+r
    shoot "$(window FormTest)" log-window-windows
    keys ctrl+alt+n
    shoot "$(window "Сетевые приборы")" network-window-windows
    keys ctrl+alt+j
    shoot "$(window "Журнал")" journal-window-windows
)
