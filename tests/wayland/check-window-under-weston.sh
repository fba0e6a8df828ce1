#!/usr/bin/env bash
# The analyser as a native Wayland client of a headless weston, on a private session bus, read
# through the accessibility bus:
#   check-window-under-weston.sh ANALYSER no-portal               Ctrl+Alt+R stays in the window and the
#                                                                  log window says why; --show-log opens it
#   check-window-under-weston.sh ANALYSER STAND_IN_PORTAL portal   the keys are bound through the portal
#                                                                  and its Activated opens the log window
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${ZLV_INSIDE_BUS:-}" != 1 ]; then
    # A session bus that starts only the accessibility bus on demand: no desktop portal of this
    # machine may answer in place of the test's own.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    trap 'exit 1' INT TERM
    mkdir -m 700 "$work/services" "$work/runtime"
    cp /usr/share/dbus-1/services/org.a11y.Bus.service "$work/services/"
    cat >"$work/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    status=0
    ZLV_INSIDE_BUS=1 XDG_RUNTIME_DIR="$work/runtime" dbus-run-session --config-file="$work/bus.conf" -- "$0" "$@" ||
        status=$?
    exit "$status"
fi

analyser=$1
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
    echo "check-window-under-weston: $*" >&2
    exit 1
}

session=""
if [ "${3:-}" = portal ]; then
    "$2" >"$XDG_RUNTIME_DIR/portal.out" &
    pids+=($!)
    for _ in $(seq 100); do grep -q '^ready$' "$XDG_RUNTIME_DIR/portal.out" && break; sleep 0.1; done
    grep -q '^ready$' "$XDG_RUNTIME_DIR/portal.out" || fail "the stand-in portal did not start"
fi

weston --backend=headless-backend.so --socket=wayland-zlv --width=1024 --height=768 --idle-time=0 \
    >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-zlv" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wayland-zlv" ] || { cat "$XDG_RUNTIME_DIR/weston.log" >&2; fail "weston did not start"; }

# No X server may be reachable: the window must come up on Wayland itself.
env -u DISPLAY WAYLAND_DISPLAY=wayland-zlv QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$analyser" >"$XDG_RUNTIME_DIR/analyser.log" 2>&1 &
pids+=($!)

grid=$(/usr/bin/python3 "$here/read-window.py" grid) || { cat "$XDG_RUNTIME_DIR/analyser.log" >&2; fail "no grid read"; }
echo "$grid"
expected=$(printf 'size\t387x92\nМодель прибора\t\nНомер версии ПО\t\nЦифровой идентификатор ПО\t')
[ "$grid" = "$expected" ] || fail "the grid read is not the window's at start"

note="Ctrl+Alt+R открывает это окно, только пока главное окно в фокусе"
if [ "${3:-}" = portal ]; then
    for _ in $(seq 100); do grep -q '^bound hotkey1' "$XDG_RUNTIME_DIR/portal.out" && break; sleep 0.1; done
    grep -q '^bound hotkey0 CTRL+ALT+r Показать окно журнала$' "$XDG_RUNTIME_DIR/portal.out" ||
        fail "Ctrl+Alt+R was not bound through the portal: $(cat "$XDG_RUNTIME_DIR/portal.out")"
    session=$(sed -n 's/^session //p' "$XDG_RUNTIME_DIR/portal.out")
    gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
        --method org.zlv.TestPortal.Activate "$session" hotkey0 >/dev/null
    log=$(/usr/bin/python3 "$here/read-window.py" text FormTest) || fail "Activated did not show the log window"
    case "$log" in *"$note"*) fail "the log window says the keys are not global: $log" ;; esac
    echo "Activated from the portal showed the log window"
else
    # Not in PATH when run from the build tree: the command line of the same program.
    XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$analyser" --show-log || fail "--show-log found no running window"
    log=$(/usr/bin/python3 "$here/read-window.py" text FormTest) || fail "--show-log did not show the log window"
    [ "$(grep -c "$note" <<<"$log")" = 1 ] || fail "the log window does not say once why the keys are not global: $log"
    echo "--show-log showed the log window, which says why Ctrl+Alt+R needs the focus"
fi
