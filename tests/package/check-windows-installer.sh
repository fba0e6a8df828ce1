#!/usr/bin/env bash
# Checks the Windows installer: its version information and icon; then, in a fresh Wine prefix, a
# silent install for the current user (the default: no administrator rights, the user's programs
# folder, the list of programs' entry under HKCU with publisher, version and size), the installed
# program run from a console as a script would (--version, and --identify against the simulated
# instrument behind COM5), and the silent uninstall, with nothing of it left; then the same install
# for all users (/ALLUSERS: Program Files, HKLM) and its uninstall.
#   tests/package/check-windows-installer.sh SETUP.EXE ZLV-INSTRUMENT-SIM
set -euo pipefail
setup=$(realpath "$1")
sim=$(realpath "$2")
version=$(sed -n 's/^project(zlv_analyser VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
publisher=ZLV
product="ЗЛВ Анализатор ВПО"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\zlv-analyser'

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

# The version resource's strings, one a line: each key is followed by its value.
strings=$(wrestool -x --raw --type=16 "$setup" | iconv -c -f UTF-16LE -t UTF-8 | tr '\0' '\n' | grep -a .)
versionValue() { grep -a -A1 "$1\$" <<<"$strings" | tail -n 1; }
[ "$(versionValue ProductVersion)" = "$version" ] || fail "setup.exe's ProductVersion is '$(versionValue ProductVersion)'"
[ "$(versionValue CompanyName)" = "$publisher" ] || fail "setup.exe's CompanyName is '$(versionValue CompanyName)'"
[ "$(versionValue ProductName)" = "$product" ] || fail "setup.exe's ProductName is '$(versionValue ProductName)'"

wineboot --init >/dev/null 2>&1 </dev/null

# VALUE of the uninstall entry under ROOT (HKCU or HKLM), or nothing.
entry() {
    wine reg query "$1\\$key" /v "$2" /reg:64 2>/dev/null </dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# check ROOT PLACE [SETUP OPTIONS...]: installs, checks that the entry is under ROOT and the files
# in the folder PLACE of drive C: (a pattern), runs the program and uninstalls.
check() {
    local root=$1 place=$2 other=HKLM
    shift 2
    [ "$root" = HKLM ] && other=HKCU
    wine "$setup" /S "$@" >/dev/null 2>&1 </dev/null
    wineserver -w
    [ -n "$(entry "$root" DisplayName)" ] || fail "$root: no entry in the list of programs"
    [ -z "$(entry "$other" DisplayName)" ] || fail "installed for $root, the entry is under $other"
    [ "$(entry "$root" Publisher)" = "$publisher" ] || fail "$root: the publisher is '$(entry "$root" Publisher)'"
    [ "$(entry "$root" DisplayVersion)" = "$version" ] || fail "$root: the version is '$(entry "$root" DisplayVersion)'"
    local location folder
    location=$(entry "$root" InstallLocation)
    folder=$(winepath -u "$location" 2>/dev/null)
    # shellcheck disable=SC2053 # the place is a pattern
    [[ "$folder" == $WINEPREFIX/dosdevices/c:/$place ]] || fail "$root: installed into $location"
    for file in zlv-analyser.exe zlv-analyser.com zlv-window.dll zlv-record.dll uninstall.exe Qt6Core.dll platforms/qwindows.dll \
        translations/qtbase_ru.qm LICENSE.txt README.txt; do
        [ -f "$folder/$file" ] || fail "$root: not installed in $location: $file"
    done
    # The size the list of programs shows, in KiB: the files' own (apparent) size.
    local size files
    size=$(($(entry "$root" EstimatedSize)))
    files=$(du -s --apparent-size --block-size=1K "$folder" | cut -f1)
    if [ "$size" -lt $((files * 9 / 10)) ] || [ "$size" -gt $((files * 11 / 10)) ]; then
        fail "$root: the size is $size KiB, the files take $files KiB"
    fi
    # The installer shows the program's icon, which the list of programs shows for the program too.
    local icon
    icon=$(wrestool -x --type=14 "$folder/zlv-analyser.exe" | base64 -w 0)
    [ -n "$icon" ] || fail "$root: the installed program has no icon"
    [ "$(wrestool -x --type=14 "$setup" | base64 -w 0)" = "$icon" ] || fail "setup.exe's icon is not the program's"
    [ "$(entry "$root" DisplayIcon)" = "$location\zlv-analyser.exe" ] ||
        fail "$root: the list of programs shows the icon of '$(entry "$root" DisplayIcon)'"
    local shortcut
    shortcut=$(find "$WINEPREFIX/drive_c" -name "$product.lnk" | head -n 1)
    [ -n "$shortcut" ] || fail "$root: no Start-menu entry"

    local program version_out
    program="$location\\zlv-analyser.com"
    version_out=$(wine "$program" --version 2>/dev/null </dev/null | tr -d '\r')
    [ "$version_out" = "zlv-analyser $version" ] || fail "$root: --version printed '$version_out'"
    if [ "$root" = HKCU ]; then
        identify "$program"
    fi

    wine "$folder/uninstall.exe" /S >/dev/null 2>&1 </dev/null
    wineserver -w
    [ ! -e "$folder" ] || fail "$root: left behind: $(find "$folder" | head -n 5)"
    [ ! -e "$shortcut" ] || fail "$root: the Start-menu entry is left"
    [ -z "$(entry "$root" DisplayName)" ] || fail "$root: the entry in the list of programs is left"
    echo "$root: installed into $location ($size KiB), ran, uninstalled with nothing left"
}

# The instrument answers on a pseudo-terminal that Wine shows as COM5.
identify() {
    "$sim" --number 4660 >"$WINEPREFIX/sim.out" &
    simulator=$!
    local pty="" json status
    for _ in $(seq 100); do
        pty=$(head -n 1 "$WINEPREFIX/sim.out" 2>/dev/null || true)
        [ -n "$pty" ] && break
        sleep 0.05
    done
    [ -n "$pty" ] || fail "the simulator gave no terminal"
    ln -sf "$pty" "$WINEPREFIX/dosdevices/com5"
    set +e
    json=$(wine "$1" --identify --port COM5 --json 2>"$WINEPREFIX/identify.err" </dev/null | tr -d '\r')
    status=$?
    set -e
    kill "$simulator" 2>/dev/null
    simulator=""
    [ "$status" -eq 0 ] || fail "--identify exited $status: $(cat "$WINEPREFIX/identify.err")"
    case "$json" in
    *'"model":"ЗЛВ-РДН/4660"'*'"source":"serial"'* | *'"source":"serial"'*'"model":"ЗЛВ-РДН/4660"'*) ;;
    *) fail "--identify printed: $json" ;;
    esac
}

check HKCU 'users/*/AppData/Local/Programs/ZLV Analyser'
check HKLM 'Program Files/ZLV Analyser' /ALLUSERS
echo "check-windows-installer: version $version by $publisher with the program's icon; for the user and for all users"
