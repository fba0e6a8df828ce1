#!/usr/bin/env bash
# Builds the Windows installer and the portable archive into build-windows/:
#   zlv-analyser-<version>-win64-setup.exe (NSIS) and zlv-analyser-<version>-win64.zip
# Installs what is missing first and builds the Qt kit for Windows when there is none (about 40
# minutes, once).
source "$(dirname "$0")/windows-env.sh" build-windows Release
cmake --build "$dir" -j"$jobs" --target zlv-analyser zlv-analyser-console

version=$(sed -n 's/^project(zlv_analyser VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=zlv-analyser-$version-win64
stage=$PWD/$dir/stage/$name
rm -rf "$dir/stage"
mkdir -p "$stage"
bin=$dir/bin
# The program, its window, its record writer and what they load (the build's list), nothing of the tests'.
cp "$bin/zlv-analyser.exe" "$bin/zlv-analyser.com" "$bin/zlv-window.dll" "$bin/zlv-record.dll" "$stage/"
while read -r file; do
    mkdir -p "$stage/$(dirname "$file")"
    cp "$bin/$file" "$stage/$file"
done <"$bin/program-runtime.txt"
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.com "$stage"/*.dll "$stage"/*/*.dll
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
# The operator's guide as a page any browser shows, its pictures beside it as it links them.
mkdir -p "$stage/guide" "$stage/images"
cp docs/guide/*.png "$stage/guide/"
cp docs/images/record.png "$stage/images/"
{
    printf '<!DOCTYPE html>\n<html lang="ru"><head><meta charset="utf-8">'
    printf '<title>ЗЛВ Анализатор ВПО: руководство оператора</title></head><body>\n'
    # Debian's python3, which python3-markdown is installed for, whatever python3 the PATH finds first.
    /usr/bin/python3 -m markdown -x tables docs/OPERATOR-GUIDE.ru.md
    printf '</body></html>\n'
} >"$stage/OPERATOR-GUIDE.ru.html"

# The installer's file lists: every staged file, and the uninstaller's deletes of exactly those.
(
    cd "$stage"
    find . -type d | sort | while read -r folder; do
        rel=${folder#./}
        rel=${rel#.}
        printf 'SetOutPath "$INSTDIR%s"\n' "${rel:+\\${rel//\//\\}}"
        find "$folder" -maxdepth 1 -type f | sort | while read -r file; do
            printf 'File "%s/%s"\n' "$stage" "${file#./}"
        done
    done >../install-files.nsh
    {
        find . -type f | sort | sed 's#^\./##; s#/#\\#g; s#.*#Delete "$INSTDIR\\&"#'
        find . -mindepth 1 -type d | sort -r | sed 's#^\./##; s#/#\\#g; s#.*#RMDir "$INSTDIR\\&"#'
    } >../uninstall-files.nsh
)
makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$dir/stage" -DOUTFILE="$PWD/$dir/$name-setup.exe" \
    -DLICENSE="$stage/LICENSE.txt" -DICON="$PWD/$dir/src/app/zlv-analyser.ico" packaging/windows/zlv-analyser.nsi
rm -f "$dir/$name.zip"
(cd "$dir/stage" && zip -qr "../$name.zip" "$name")
ls -l "$dir/$name-setup.exe" "$dir/$name.zip"
