# Sourced by the scripts that run the Windows build under Wine, after scripts/windows-env.sh (which
# sets `dir`): a Wine prefix in the build, on a virtual X server of this run's own, ended on exit.
# Wine draws its windows there: focus, activation and key input then behave as on a desktop.
export WINEPREFIX="$PWD/$dir/wine" WINEDEBUG=-all
unset WAYLAND_DISPLAY
displayFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayFile" >/dev/null 2>&1 </dev/null &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
# Stopped from outside (a time-out, Ctrl+C), the run still ends its server and display.
trap 'exit 1' INT TERM
for _ in $(seq 200); do grep -q '^[0-9][0-9]*$' "$displayFile" && break; sleep 0.05; done
export DISPLAY=":$(cat "$displayFile")"
rm -f "$displayFile"
# One Wine server for the whole run, it and its services started with no output of ours: a
# service that held a program's output open would keep its caller waiting, and a server per
# program costs seconds. The first start fills the prefix (about 10 s).
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
wine wineboot --init >/dev/null 2>&1 </dev/null
# A program that crashes prints its backtrace and ends at once, rather than waiting behind a
# crash dialogue nobody closes.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
