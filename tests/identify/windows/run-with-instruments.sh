#!/usr/bin/env bash
# Runs a Windows test program under Wine with simulated instruments on COM ports.
#   run-with-instruments.sh SIMULATOR PROGRAM [ARGUMENT...]
# Each instrument is zlv-instrument-sim on a pseudo-terminal. Its COM port is entered in Wine's own
# port table (HKLM\Software\Wine\Ports), from which Wine's mount manager links dosdevices/comN to the
# pseudo-terminal and lists the port in HARDWARE\DEVICEMAP\SERIALCOMM; a dosdevices link made by
# hand opens as well, but is not listed. Wine reads that table when it starts, so this script runs
# a Wine of its own, in a prefix beside the program. The program learns each port from a variable.
set -euo pipefail
simulator=$1
program=$2
shift 2

work="$(cd "$(dirname "$program")" && pwd)/instruments"
export WINEPREFIX="$work/wine" WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"

instruments=()
stop() {
    for pid in "${instruments[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wineserver -k 2>/dev/null || true
}
trap stop EXIT

# start NAME ARGUMENT...: an instrument whose pseudo-terminal's path lands in $work/NAME.
start() {
    local name=$1
    shift
    "$simulator" "$@" >"$work/$name" &
    instruments+=($!)
}
start present --number 48879
start silent --number 1 --silent
start falls-silent --number 1 --fall-silent
start slow --number 4660 --slow 100
start late --number 1 --slow 2000

pty() {
    local tries=0
    until [ -s "$work/$1" ]; do
        tries=$((tries + 1))
        [ $tries -le 50 ] || { echo "the $1 instrument did not start" >&2; exit 1; }
        sleep 0.1
    done
    head -n 1 "$work/$1"
}

# A COM port that Wine does not map to a serial device of this machine (COMn is /dev/ttyS<n-1>).
absent=""
for n in $(seq 30 -1 15); do
    if [ ! -e "/dev/ttyS$((n - 1))" ]; then
        absent=COM$n
        break
    fi
done
[ -n "$absent" ] || { echo "no free COM port number from 15 to 30" >&2; exit 1; }
: >"$work/plain-file"

cat >"$work/ports.reg" <<PORTS
REGEDIT4

[-HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]

[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]
"COM5"="$(pty present)"
"COM12"="$(pty present)"
"COM6"="$(pty silent)"
"COM7"="$(pty falls-silent)"
"COM8"="$(pty slow)"
"COM11"="$(pty late)"
"COM13"="/dev/null"
"COM14"="$work/plain-file"
PORTS

# The first run fills the prefix (about 10 s). A server and its services get no output of ours: one
# that held it open would keep CTest waiting.
wineserver -k 2>/dev/null || true
wineserver -p >/dev/null 2>&1 </dev/null
wine reg import "$work/ports.reg" >/dev/null 2>&1 </dev/null
wineserver -k
wineserver -w
# Links left from an earlier run point to pseudo-terminals that are gone.
rm -f "$WINEPREFIX"/dosdevices/com*
wineserver -p >/dev/null 2>&1 </dev/null
wine wineboot >/dev/null 2>&1 </dev/null

export ZLV_COM_PRESENT=COM5 ZLV_COM_PRESENT_LONG=COM12 ZLV_COM_SILENT=COM6 ZLV_COM_FALLS_SILENT=COM7 \
    ZLV_COM_SLOW=COM8 ZLV_COM_LATE=COM11 ZLV_COM_ABSENT=$absent ZLV_COM_NOT_SERIAL=COM13 ZLV_COM_PLAIN_FILE=COM14
wine "$program" "$@"
