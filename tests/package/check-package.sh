#!/usr/bin/env bash
# Packs the plain build (build/, built by scripts/build.sh when it is not) into a .deb, checks its
# files and runs lintian, desktop-file-validate and appstreamcli on it, installs it with apt-get,
# runs the installed analyser, removes it and checks that nothing of it remains. Installs for real:
# run it as root (or with sudo) on a machine where that is wanted. The plain build is laid out and
# hardened as scripts/package.sh's Release build, which differs from it only in its optimisation.
source "$(dirname "$0")/../../scripts/common.sh"
here=tests/package
apt=(apt_get -y -qq)

install_missing "${linux_packages[@]}"
build=$(scripts/build.sh | tail -n 1)
work=$(mktemp -d)
installed=no
cleanup() {
    [ "$installed" = yes ] && "${apt[@]}" purge zlv-analyser >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}
(cd "$build" && cpack -G DEB -B "$work/pack" >/dev/null)
deb=$(ls "$work"/pack/zlv-analyser_*.deb)

echo "== contents of $deb"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }' | LC_ALL=C sort >"$work/files"
diff -u "$here/expected-files.txt" "$work/files" || fail "the package's files differ from $here/expected-files.txt"
depends=$(dpkg-deb -f "$deb" Depends)
# Named by no hand-written list: only dpkg-shlibdeps can have put it there.
[[ "$depends" == *libqt6widgets6* ]] || fail "Depends lacks what dpkg-shlibdeps finds: $depends"
# Loaded at run time: without it a Wayland desktop that has no XWayland cannot start the window.
[[ "$depends" == *qt6-wayland* ]] || fail "Depends lacks qt6-wayland: $depends"
dpkg-deb -x "$deb" "$work/root"
for size in 16 22 24 32 48 64 128 256; do
    file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/org.example.zlv_analyser.png" | grep -q "PNG image data, $size x $size" ||
        fail "the ${size}x${size} icon is not a $size x $size PNG"
done

echo "== validators"
desktop-file-validate "$work/root/usr/share/applications/org.example.zlv_analyser.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.zlv_analyser.metainfo.xml" >"$work/appstream" ||
    { cat "$work/appstream" >&2; fail "appstreamcli validation failed"; }
if grep -E '^[EW]:' "$work/appstream"; then
    fail "appstreamcli found the problems above"
fi
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *qt6-translations-l10n* ]] || fail "Depends lacks Qt's translations: $depends"
grep -q hidraw "$work/root/usr/lib/udev/rules.d/70-zlv-analyser.rules" && fail "the udev rule opens HID nodes"

lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || { cat "$work/lintian" >&2; fail "lintian found errors or warnings"; }

echo "== install"
"${apt[@]}" install "$deb" >/dev/null
installed=yes
[ "$(command -v zlv-analyser)" = /usr/bin/zlv-analyser ] || fail "zlv-analyser is not on PATH"
[ "$(man -w zlv-analyser)" = /usr/share/man/man1/zlv-analyser.1.gz ] || fail "man cannot find zlv-analyser(1)"
zlv-instrument-sim --help | grep -q -- --number || fail "the installed zlv-instrument-sim does not answer --help"
version=$(dpkg-deb -f "$deb" Version)
[ "$(zlv-analyser --version)" = "zlv-analyser $version" ] || fail "zlv-analyser --version does not say $version"
echo "installed: $(zlv-analyser --version)"
# The installed record writer, with no display: an identification recorded, then its record.
zlv-instrument-sim --number 4660 >"$work/sim" &
sim=$!
for _ in $(seq 100); do [ -s "$work/sim" ] && break; sleep 0.1; done
env -u DISPLAY -u WAYLAND_DISPLAY zlv-analyser --identify --port "$(head -n 1 "$work/sim")" \
    --journal "$work/journal.sqlite" >/dev/null || fail "the installed zlv-analyser identified nothing"
kill "$sim"
wait "$sim" 2>/dev/null || true
env -u DISPLAY -u WAYLAND_DISPLAY zlv-analyser --record 1 --pdf "$work/record.pdf" --journal "$work/journal.sqlite" ||
    fail "the installed zlv-analyser wrote no record"
pdftotext "$work/record.pdf" - | grep -q "ЗЛВ-РДН/4660" || fail "the installed record does not show the instrument"
tests/hotkeys/run-under-xvfb.sh "$here/check-installed-window.sh"

echo "== remove"
"${apt[@]}" remove zlv-analyser >/dev/null
installed=no
left=0
while read -r path; do
    if [ -e "$path" ]; then
        echo "left behind: $path" >&2
        left=1
    fi
done <"$work/files"
[ ! -e /usr/share/doc/zlv-analyser ] || { echo "left behind: /usr/share/doc/zlv-analyser" >&2; left=1; }
[ "$left" -eq 0 ] || fail "removing the package left files behind"
if dpkg-query -W -f='${Status}' zlv-analyser 2>/dev/null | grep -q ' installed$'; then
    fail "dpkg still lists zlv-analyser as installed"
fi
# What remove keeps is dpkg's record of the package scripts; purge drops that too.
"${apt[@]}" purge zlv-analyser >/dev/null
if dpkg-query -W zlv-analyser >/dev/null 2>&1 && ! dpkg-query -W -f='${Status}' zlv-analyser | grep -q 'not-installed$'; then
    fail "dpkg still knows zlv-analyser after purge"
fi
echo "check-package: all checks passed"
