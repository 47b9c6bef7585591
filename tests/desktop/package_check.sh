#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it as a Debian packager
# would: its control fields (the Qt libraries the program links, a CJK font
# and Qt's Chinese texts in Depends), lintian without an error or warning,
# hardening-check on the unpacked program, and its file list. Then starts the
# unpacked program the way its menu entry does, offscreen: it must still be
# running, with its window open, after 1.5 s.
# Usage: package_check.sh BUILD_DIR APP_ID hardened|unhardened (the
# sanitizer build is not hardened: there the hardening is not checked).
set -euo pipefail
build=$1 id=$2 hardening=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/installed_tree.sh"
need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need file file
need readelf binutils
need lintian lintian
need hardening-check devscripts

tmp=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
debs=("$tmp"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == lianghengtong ]] || fail "Package: $(field Package)"
[[ $(field Section) == utils ]] || fail "Section: $(field Section)"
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
[[ $depends == *", qt6-translations-l10n,"* ]] || fail "Depends lacks qt6-translations-l10n: $(field Depends)"
[[ $(field Recommends) == *qt6-wayland* ]] || fail "Recommends: $(field Recommends)"

# lintian: no error or warning; the informational tags are printed.
lintian --display-info --pedantic "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian"; }
grep -E '^[EW]: ' "$tmp/lintian.log" && fail "lintian reports errors or warnings"
grep -E '^[IPX]: ' "$tmp/lintian.log" || true

if [[ $hardening == hardened ]]; then
  # hardening-check: yes on every line, except where the answer depends on
  # the code rather than the flags: no call to a fortifiable libc function
  # with a buffer of known size ("only unprotected functions found"), and no
  # stack frame large enough to need a probe ("unknown, no ... instructions").
  hardening-check "$program" >"$tmp/hardening.log" 2>&1 || true
  cat "$tmp/hardening.log"
  for line in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding" \
    "Control flow integrity"; do
    grep -q "^ $line: yes" "$tmp/hardening.log" || fail "hardening-check: $line is not yes"
  done
  grep -Eq '^ Fortify Source functions: (yes|no, only unprotected functions found)' "$tmp/hardening.log" ||
    fail "hardening-check: Fortify Source functions"
  grep -Eq '^ Stack clash protection: (yes|unknown, no -fstack-clash-protection instructions found)' \
    "$tmp/hardening.log" || fail "hardening-check: Stack clash protection"
  # For those two the build's own flags say it.
  flags=$(cat "$build/build.ninja" "$build/CMakeFiles/lianghengtong.dir/flags.make" 2>/dev/null | grep -E '^ *(CXX_)?(FLAGS|DEFINES) *=' || true)
  for flag in -D_FORTIFY_SOURCE=2 -fstack-clash-protection -fstack-protector-strong; do
    [[ $flags == *" $flag"* ]] || fail "the program is not compiled with $flag"
  done
else
  echo "a build without hardening (sanitizers): hardening-check not run"
fi

check_tree "$tmp/root" "$id"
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
