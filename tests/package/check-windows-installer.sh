#!/usr/bin/env bash
# Installs the Windows installer silently into a fresh Wine prefix, runs the installed program from
# a console as a script would (--version, and --identify against the simulated instrument behind
# COM5), uninstalls it silently and checks that nothing of it is left.
#   tests/package/check-windows-installer.sh SETUP.EXE ZLV-INSTRUMENT-SIM
set -euo pipefail
setup=$(realpath "$1")
sim=$(realpath "$2")

export WINEPREFIX WINEDEBUG=-all
WINEPREFIX=$(mktemp -d /tmp/zlv-wine-XXXXXX)
unset DISPLAY WAYLAND_DISPLAY
simulator=""
cleanup() {
    [ -n "$simulator" ] && kill "$simulator" 2>/dev/null
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
fail() {
    echo "check-windows-installer: $*" >&2
    exit 1
}

wineboot --init >/dev/null 2>&1 </dev/null
wine "$setup" /S >/dev/null 2>&1 </dev/null
wineserver -w
folder="$WINEPREFIX/drive_c/Program Files/ZLV Analyser"
for file in zlv-analyser.exe zlv-analyser.com uninstall.exe Qt6Core.dll platforms/qwindows.dll \
    translations/qtbase_ru.qm LICENSE.txt README.txt; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
shortcut=$(find "$WINEPREFIX/drive_c" -name 'ЗЛВ Анализатор ВПО.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu entry"

program='C:\Program Files\ZLV Analyser\zlv-analyser.com'
version=$(wine "$program" --version 2>/dev/null </dev/null | tr -d '\r')
[ "$version" = "zlv-analyser $(sed -n 's/^project(zlv_analyser VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")" ] || fail "--version printed '$version'"

# The instrument answers on a pseudo-terminal that Wine shows as COM5.
"$sim" --number 4660 >"$WINEPREFIX/sim.out" &
simulator=$!
for _ in $(seq 100); do
    pty=$(head -n 1 "$WINEPREFIX/sim.out" 2>/dev/null || true)
    [ -n "$pty" ] && break
    sleep 0.05
done
[ -n "$pty" ] || fail "the simulator gave no terminal"
ln -sf "$pty" "$WINEPREFIX/dosdevices/com5"
set +e
json=$(wine "$program" --identify --port COM5 --json 2>"$WINEPREFIX/identify.err" </dev/null | tr -d '\r')
status=$?
set -e
[ "$status" -eq 0 ] || fail "--identify exited $status: $(cat "$WINEPREFIX/identify.err")"
case "$json" in
*'"model":"ЗЛВ-РДН/4660"'*'"source":"serial"'* | *'"source":"serial"'*'"model":"ЗЛВ-РДН/4660"'*) ;;
*) fail "--identify printed: $json" ;;
esac

wine "$folder/uninstall.exe" /S >/dev/null 2>&1 </dev/null
wineserver -w
[ ! -e "$folder" ] || fail "left behind: $(find "$folder" | head -n 5)"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is left"
echo "check-windows-installer: installed, ran, identified on COM5, uninstalled with nothing left"
