#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its control fields and its
# file list, unpacks it with dpkg-deb -x and starts the unpacked program the
# way its menu entry does, offscreen: it must still be running, with its
# window open, after 1.5 s. Usage: package_check.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/installed_tree.sh"
need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need file file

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
# Depends comes from dpkg-shlibdeps: the Qt libraries with their versions.
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  field Depends | grep -Eq "(^|, )$lib \(>= [0-9]" || fail "Depends lacks $lib: $(field Depends)"
done
field Recommends | grep -q 'fonts-noto-cjk | fonts-wqy-microhei' || fail "Recommends: $(field Recommends)"
field Recommends | grep -q 'qt6-translations-l10n' || fail "Recommends: $(field Recommends)"

dpkg-deb -x "$deb" "$tmp/root"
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
