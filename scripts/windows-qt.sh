#!/usr/bin/env bash
# Qt for Windows x86_64, built once from Debian's own qt6-base source package
# (the version of the host's Qt, whose tools moc, rcc and uic the build
# uses) with Debian's MinGW-w64, into a cache folder outside the clone. The
# cache is rebuilt only when its key changes: the source version, the
# configure line and the compiler's version. A lock keeps two runs from
# building it at once; the second waits and then finds it built.
# Prints the Qt prefix on its last line. LHT_QT_JOBS sets the build's jobs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${LHT_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/lianghengtong}/windows"
prefix="$cache/qt6"
toolchain="$here/packaging/windows/mingw-w64-x86_64.cmake"
jobs="${LHT_QT_JOBS:-$(nproc)}"

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
# Core, Gui, Widgets and Test, with the Windows and offscreen platforms
# (on Qt 6.4 no Direct2D platform). directwrite3 off: with direct2d off Qt
# 6.4 leaves one of its symbols undefined in qwindows.dll. tabletevent off:
# Debian's tarball has no wintab headers. androiddeployqt: a host tool, not
# wanted.
configure=(-release -shared -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-zstd
  -qt-zlib -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
  -no-feature-sql -no-feature-network -no-feature-printsupport
  -no-feature-concurrent -no-feature-xml -no-feature-direct2d
  -no-feature-directwrite3 -no-feature-tabletevent -no-feature-androiddeployqt)
# Qt 6.8 (Debian 13) builds its DirectWrite font database only with
# direct2d (QCustomFontFileLoader is defined only then): there it stays on.
if dpkg --compare-versions "$version" ge 6.5; then
  kept=()
  for option in "${configure[@]}"; do [[ $option == -no-feature-direct2d ]] || kept+=("$option"); done
  configure=("${kept[@]}")
fi
# The host's Qt (tools and CMake files) that the build uses.
cmake_args=(-G Ninja -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake")
key=$(printf 'qt6-base %s\nconfigure %s -- %s\ncompiler %s\n' "$version" "${configure[*]}" "${cmake_args[*]}" "$compiler"
      cat "$toolchain")

mkdir -p "$cache"
exec 9>"$cache/lock"
if ! flock -n 9; then
  echo "windows-qt: another run is building Qt for Windows; waiting for it" >&2
  flock 9
fi
if [[ -f "$prefix/lht-key.txt" && "$(cat "$prefix/lht-key.txt")" == "$key" ]]; then
  echo "$prefix"
  exit 0
fi

echo "windows-qt: building Qt $version for Windows into $prefix ($jobs jobs)" >&2
work="$cache/work"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

# deb-src lines for the running release, in an apt configuration of this
# script's own: the system's sources and lists stay as they are. The mirror
# is the one the system's sources name, deb.debian.org where none is found.
. /etc/os-release
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
           grep -v '^[[:space:]]*#' | grep -oE 'https?://[^ ]*/debian/?( |$)' | head -n 1 | tr -d ' ' || true)
mirror="${mirror:-http://deb.debian.org/debian}"
security="${mirror%/debian*}/debian-security"
cat >"$work/apt/sources.list" <<LIST
deb-src ${mirror%/} $VERSION_CODENAME main
deb-src ${mirror%/} $VERSION_CODENAME-updates main
deb-src $security $VERSION_CODENAME-security main
LIST
apt=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
     -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
     -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)
apt-get "${apt[@]}" -qq update
# apt checks the files against the release's signed lists; dpkg-source's own
# check of the .dsc (without Debian's keyring of developers) is only logged.
(cd "$work/src" && apt-get "${apt[@]}" -qq source --download-only "qt6-base=$version" &&
   dpkg-source -q -x qt6-base_*.dsc qt6-base >dpkg-source.log 2>&1 || { cat dpkg-source.log >&2; exit 1; })

mkdir -p "$work/build"
TIMEFORMAT="windows-qt: built in %R s (%U s user, %S s system)"
time (cd "$work/build" &&
  "$work/src/qt6-base/configure" -prefix "$prefix" "${configure[@]}" -- "${cmake_args[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
  cmake --build . --parallel "$jobs" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
  cmake --install . >/dev/null) >&2
printf '%s\n' "$key" >"$prefix/lht-key.txt"
rm -rf "$work"
echo "$prefix"
