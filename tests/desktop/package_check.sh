#!/usr/bin/env bash
# Builds the Debian source and binary packages from the project's tree as
# debian/README.source does (on Debian 12 the backport entry, scripts/backport.sh; the
# orig tarball, scripts/orig-tarball.sh; dpkg-buildpackage, no fakeroot,
# without the tests, which run here anyway) and checks them as a Debian
# packager would: the control fields (the Qt libraries the program links, a
# CJK font and Qt's Chinese texts in Depends, the changelog's version), the
# -dbgsym package, lintian on the .changes without an error or warning,
# hardening-check on the program and each hardening flag once on the
# compile line, and the package's file list. Then starts
# the unpacked program the way its menu entry does, offscreen: it must still
# be running, with its window open, after 1.5 s.
# Usage: package_check.sh SOURCE_DIR APP_ID
set -euo pipefail
source_dir=$1 id=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/installed_tree.sh"
need dpkg-buildpackage dpkg-dev
need dh debhelper
need dpkg-deb dpkg
need file file
need readelf binutils
need lintian lintian
need hardening-check devscripts
need git git

tmp=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# The tracked files of the tree as they are now (a tree without git: all of
# it but the build folders), built in a folder of their own.
mkdir -p "$tmp/src"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z | tar --null -T - -cf -) | tar -C "$tmp/src" -xf -
else
  (cd "$source_dir" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -C "$tmp/src" -xf -
fi
# The orig tarball comes from git only: the files as they are, committed
# in a repository of the copy's own.
git -C "$tmp/src" init -q
git -C "$tmp/src" add -A
git -C "$tmp/src" -c user.name=package_check -c user.email=package_check@localhost commit -q -m "the tree as it is"
# As debian/README.source builds it: on Debian 12 the backport's changelog entry
# first; then the orig tarball (3.0 (quilt)) and dpkg-buildpackage.
release=$(. /etc/os-release && echo "${VERSION_ID%%.*}")
base_version=$(dpkg-parsechangelog -l "$tmp/src/debian/changelog" -S Version)
if [[ $release == 12 ]]; then
  bash "$tmp/src/scripts/backport.sh" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; fail "scripts/backport.sh"; }
fi
bash "$tmp/src/scripts/orig-tarball.sh" >>"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; fail "scripts/orig-tarball.sh"; }
(cd "$tmp/src" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -Pnocheck) \
  >>"$tmp/build.log" 2>&1 || { tail -60 "$tmp/build.log"; fail "dpkg-buildpackage"; }
# The version is the changelog's, on every release: 1.0.0-1, and on
# Debian 12 the backport's 1.0.0-1~bpo12+1.
version=$(dpkg-parsechangelog -l "$tmp/src/debian/changelog" -S Version)
expected=$base_version
[[ $release == 12 ]] && expected=$base_version~bpo12+1
[[ $version == "$expected" ]] || fail "the changelog's version is $version, not $expected"
arch=$(dpkg --print-architecture)
deb=$tmp/lianghengtong_${version}_$arch.deb
dbgsym=$tmp/lianghengtong-dbgsym_${version}_$arch.deb
[[ -f $deb ]] || fail "no package $(basename "$deb"): $(ls "$tmp")"
[[ -f $dbgsym ]] || fail "no debug symbols package $(basename "$dbgsym"): $(ls "$tmp")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes; $(basename "$dbgsym")"
[[ $(dpkg-deb -f "$dbgsym" Depends) == "lianghengtong (= $version)" ]] || fail "dbgsym Depends: $(dpkg-deb -f "$dbgsym" Depends)"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == lianghengtong ]] || fail "Package: $(field Package)"
[[ $(field Section) == math ]] || fail "Section: $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer has no address: $(field Maintainer)"
depends=", $(field Depends),"

dpkg-deb -x "$deb" "$tmp/root"
program=$tmp/root/usr/bin/lianghengtong
# Every Qt library and the C library the program links are in Depends, with
# a version, by the name of the package that holds them on this release
# (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13).
mapfile -t needed < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -E '^(libQt6|libc\.so)')
((${#needed[@]} >= 4)) || fail "the program links ${needed[*]}: not Qt Widgets, Gui, Core and libc"
for soname in "${needed[@]}"; do
  # Where the loader finds it (ldd is on every user's PATH; ldconfig is not).
  path=$(ldd "$program" | awk -v so="$soname" '$1 == so && $2 == "=>" {print $3; exit}')
  # dpkg knows a library by one of its names: the link or the file, under
  # /lib or /usr/lib (merged /usr).
  real=$(readlink -f "$path")
  owner=
  for name in "$path" "$real" "${path#/usr}" "/usr$path" "${real#/usr}" "/usr$real"; do
    owner=$(dpkg-query -S "$name" 2>/dev/null | sed -n '1s/:.*//p') && [[ -n $owner ]] && break
  done
  [[ -n $owner ]] || fail "no package holds $soname ($path)"
  [[ $depends == *", ${owner%%:*} (>= "[0-9]* ]] || fail "Depends lacks $owner (for $soname): $(field Depends)"
done
[[ $depends == *", fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei,"* ]] || fail "Depends lacks the CJK fonts: $(field Depends)"
# Qt's Chinese texts are recommended: the message boxes' button reads 确定
# without them (desktop_box_without_qt_texts), Qt's own menus do not.
[[ $(field Recommends) == "qt6-translations-l10n, qt6-wayland" ]] || fail "Recommends: $(field Recommends)"
[[ $depends == *qt6-translations-l10n* ]] && fail "Depends holds qt6-translations-l10n: $(field Depends)"
# The program includes one of Qt's private headers (qpa/, private/), whose
# classes hold only within the Qt release it was built with: it depends on
# that release's ABI, as this system's Qt names it (Debian 13:
# qt6-base-private-abi, Debian 12: qt6-base-abi), at Qt's version here.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-private-dev | sed 's/^[0-9]*://; s/[+~-].*//')
abi=$(grep -o -E ', qt6-base(-private)?-abi \(= [^)]*\)' <<<"$depends" || true)
if (cd "$tmp/src" && grep -rqE '^#include <(qpa|private)/' main.cpp forms desktop resources); then
  [[ -n $abi ]] || fail "Depends lacks Qt's private ABI: $(field Depends)"
  [[ $abi == ", qt6-base-abi (= $qt_version)" || $abi == ", qt6-base-private-abi (= $qt_version)" ]] ||
    fail "Depends names Qt's private ABI $abi, not Qt $qt_version's"
  echo "Depends: Qt's private ABI,${abi#,}"
else
  [[ -z $abi ]] || fail "Depends names Qt's private ABI$abi, but the program includes no private header"
fi

[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
# Linux only: the program links Wayland's client library.
grep -qx 'Architecture: linux-any' "$tmp"/lianghengtong_*.dsc || fail "the source package is not linux-any: $(grep '^Architecture' "$tmp"/*.dsc)"

# lintian on the source and binary packages: no error or warning, and of
# the informational, pedantic and experimental tags only those that
# debian/README.source explains under Checks: the releases are not signed
# yet, and the backport's .changes lists its own entry only (Debian 12).
changes=("$tmp"/lianghengtong_*_"$arch".changes)
lintian -I -E --pedantic "${changes[0]}" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian"; }
grep -E '^[EW]: ' "$tmp/lintian.log" && fail "lintian reports errors or warnings"
grep -E '^[IPX]: ' "$tmp/lintian.log" || true
checks=$(sed -n '/^Checks$/,/^autopkgtest$/p' "$source_dir/debian/README.source")
unexplained=$(sed -nE 's/^[IPX]: [^ :]+( [a-z]+)?: ([a-z0-9-]+).*/\2/p' "$tmp/lintian.log" | sort -u |
  while read -r tag; do grep -qw -- "$tag" <<<"$checks" || echo "$tag"; done)
[[ -z $unexplained ]] ||
  fail "lintian tags that debian/README.source does not explain under Checks (fix them, or explain them there): $unexplained"

# hardening-check: yes on every line, except where the answer depends on
# the code rather than the flags: no call to a fortifiable libc function
# with a buffer of known size ("only unprotected functions found"), no
# stack frame large enough to need a probe ("unknown, no ... instructions"),
# and no control-flow marks on the program, which the C start files and Qt's
# libraries do not carry ("no, not found").
hardening-check "$program" >"$tmp/hardening.log" 2>&1 || true
cat "$tmp/hardening.log"
for line in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
  grep -q "^ $line: yes" "$tmp/hardening.log" || fail "hardening-check: $line is not yes"
done
grep -Eq '^ Fortify Source functions: (yes|no, only unprotected functions found)' "$tmp/hardening.log" ||
  fail "hardening-check: Fortify Source functions"
grep -Eq '^ Stack clash protection: (yes|unknown, no -fstack-clash-protection instructions found)' \
  "$tmp/hardening.log" || fail "hardening-check: Stack clash protection"
grep -Eq '^ Control flow integrity: (yes|no, not found)' "$tmp/hardening.log" ||
  fail "hardening-check: Control flow integrity"
# For those three the build's own flags say it (-fcf-protection is x86
# only). Each flag once, as dh passes it: _FORTIFY_SOURCE at dpkg's level.
fortify=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS | grep -o -- '-D_FORTIFY_SOURCE=[0-9]*')
[[ -n $fortify ]] || fail "dpkg-buildflags gives no _FORTIFY_SOURCE"
wanted=("$fortify" -fstack-clash-protection -fstack-protector-strong -Wformat -Werror=format-security)
[[ $arch == amd64 ]] && wanted+=(-fcf-protection)
compile=$(grep -m1 -A3 'build forms/CMakeFiles/forms.dir/form1.cpp.o:' "$tmp"/src/obj-*/build.ninja |
  grep -E '^ *(FLAGS|DEFINES) *=' | tr '\n' ' ')
[[ -n $compile ]] || fail "no compile line of forms/form1.cpp in build.ninja"
for flag in "${wanted[@]}"; do
  count=$(grep -o -- " $flag\( \|$\)" <<<"$compile " | wc -l)
  [[ $count == 1 ]] || fail "the program is compiled with $flag $count times, not once: $compile"
done
grep -o -- '-D_FORTIFY_SOURCE=[0-9]*' <<<"$compile" | grep -vx -- "$fortify" &&
  fail "the compile line sets another _FORTIFY_SOURCE than dpkg's $fortify: $compile"

# The unstable entry's lintian overrides are installed with it; the
# backport (Debian 12) has none.
overrides=()
[[ -f $tmp/src/debian/lianghengtong.lintian-overrides ]] && overrides+=(usr/share/lintian/overrides/lianghengtong)
check_tree "$tmp/root" "$id" package "${overrides[@]}"
# Only the program's files: no test, tool or benchmark executable.
dpkg-deb -c "$deb" | awk '{print $6}' | grep -E '/(tst_|render_|bench)' && fail "the package holds build-only programs"

# Start it from the menu entry's Exec line, with the unpacked usr/bin first
# on PATH; field codes such as %f are dropped (the program takes none).
cmd=$(sed -n 's/^Exec=//p' "$tmp/root/usr/share/applications/$id.desktop" | sed 's/ *%[fFuUick]//g')
PATH="$tmp/root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen bash -c "exec $cmd" >"$tmp/run.log" 2>&1 &
pid=$!
sleep 1.5
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid" && status=0 || status=$?
  pid=
  cat "$tmp/run.log" >&2
  fail "the unpacked program ended within 1.5 s (status $status)"
fi
[[ $(readlink "/proc/$pid/exe") == "$tmp/root/usr/bin/lianghengtong" ]] || fail "the entry started $(readlink "/proc/$pid/exe")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "the unpacked program started from its menu entry and kept its window open"

# Without a display it says so in Chinese, naming the variables, and exits
# with status 1.
status=0
env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "$program" >"$tmp/run.log" 2>&1 || status=$?
[[ $status == 1 ]] || fail "without a display the program exits with status $status, not 1: $(cat "$tmp/run.log")"
grep -q '图形界面' "$tmp/run.log" && grep -q 'DISPLAY 和 WAYLAND_DISPLAY' "$tmp/run.log" ||
  fail "without a display the program says: $(cat "$tmp/run.log")"
echo "without a display: $(head -1 "$tmp/run.log")"

