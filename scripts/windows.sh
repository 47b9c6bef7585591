#!/usr/bin/env bash
# 量衡通 for Windows x86_64, built and tested here: Qt for Windows from
# Debian's source package (scripts/windows-qt.sh, cached outside the
# clone), the program and its core and window tests built with MinGW-w64,
# the tests run under Wine on the offscreen platform, the core's fuzz seeds
# replayed under Wine (scripts/windows-core.sh), then the portable zip and
# the setup in dist/, and the program from each driven under Wine on a
# virtual X server (tests/windows/drive.sh). Any failure stops the stage.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh --test
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

qt=$(bash scripts/windows-qt.sh | tail -n 1)

# The build, its emulator (packaging/windows/wine-run.sh) given Qt and the
# fonts the offscreen platform reads: the CJK font and Latin font the Linux
# tests get from fontconfig. Each is linked under a name ending in .ttf:
# Qt 6.8's offscreen platform lists no .ttc file (FreeType reads the
# collection whatever its name).
build=build-windows
rm -rf "$build/fonts" && mkdir -p "$build/fonts"
for font in /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc \
            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
  name=$(basename "$font")
  ln -sf "$font" "$build/fonts/${name%.ttf}.ttf"
done
# A Wine prefix of the build's own, made before tests run side by side.
export WINEPREFIX="$root/$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[[ -f "$WINEPREFIX/system.reg" ]] || wineboot -i >/dev/null 2>&1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/packaging/windows/mingw-w64-x86_64.cmake" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=bash;$root/packaging/windows/wine-run.sh;$qt;$root/$build/fonts" >/dev/null
cmake --build "$build" -j "$jobs"
# The tests find Qt's plugins and its Chinese texts through a qt.conf
# beside them (Wine's Z: drive is the root folder).
printf '[Paths]\nPrefix = Z:%s\nTranslations = Z:/usr/share/qt6/translations\n' "$qt" >"$build/qt.conf"
ctest --test-dir "$build" -L 'core|ui' -j "$jobs" --output-on-failure | tee "$build/ctest.log" || true
summary=$(grep -E '^[0-9]+% tests passed' "$build/ctest.log" || true)
if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
  failed=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
else
  failed=1 total=0
fi
echo "windows: $((total - failed)) passed, $failed failed"
((failed == 0 && total > 0))

bash scripts/windows-core.sh

# The portable folder: the program, the DLLs it and they import (Qt's,
# MinGW's runtime), Qt's Windows platform and style plugins, Qt's Chinese
# texts and a qt.conf that makes the folder Qt's prefix.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="lianghengtong-$version-win64"
stage="$build/dist/$name"
rm -rf "$build/dist" && mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
x86_64-w64-mingw32-strip -o "$stage/lianghengtong.exe" "$build/lianghengtong.exe"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
# Qt's Windows style plugin: qwindowsvistastyle.dll on Qt 6.4,
# qmodernwindowsstyle.dll (with the Windows 11 style) from Qt 6.7.
style=qwindowsvistastyle.dll
[[ -e "$qt/plugins/styles/qmodernwindowsstyle.dll" ]] && style=qmodernwindowsstyle.dll
cp "$qt/plugins/styles/$style" "$stage/styles/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"
cp packaging/windows/qt.conf "$stage/"
dll_dirs=("$qt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
          "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
# Each binary's imports, followed until only Windows' own DLLs are left.
pending=("$stage/lianghengtong.exe" "$stage/platforms/qwindows.dll" "$stage/styles/$style")
while ((${#pending[@]})); do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    [[ -e "$stage/$dll" ]] && continue
    for dir in "${dll_dirs[@]}"; do
      if [[ -e "$dir/$dll" ]]; then
        x86_64-w64-mingw32-strip -o "$stage/$dll" "$dir/$dll"
        pending+=("$stage/$dll")
      fi
    done
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
# The same bytes for the same sources: every file dated at the last commit.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
find "$stage" -exec touch -h -d "@$stamp" {} +
mkdir -p dist
rm -f "dist/$name.zip" "dist/$name-setup.exe"
(cd "$build/dist" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$root/dist/$name.zip" -@)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$root/$stage" \
  -DICON="$root/$build/resources/windows/lianghengtong.ico" -DLICENSE="$root/LICENSE" \
  -DOUTFILE="$root/dist/$name-setup.exe" packaging/windows/lianghengtong.nsi
ls -l "dist/$name.zip" "dist/$name-setup.exe"

# The program from each, as a person uses it.
python3 tests/windows/drive.py "dist/$name.zip" "dist/$name-setup.exe"
