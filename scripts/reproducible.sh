#!/usr/bin/env bash
# Builds the Debian package twice from this tree and checks that the two
# builds give bit-identical .deb files (the program's and its -dbgsym). The
# second build differs from the first in everything that must not leak into
# a package: the folder (another name and depth), the time of day and the
# files' modification times, the umask, the locale and the time zone. The
# tests are left out of both builds (nocheck): they run elsewhere, and the
# package is built the same without them. When the packages differ,
# diffoscope shows where. Usage: reproducible.sh (from anywhere in the tree).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
tmp=$(mktemp -d /tmp/lht-reproducible.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# The files of the source package: those git tracks, as they are in the tree
# now (a tree without git: all of it but the build folders).
copy() {
  mkdir -p "$1"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z | tar --null -T - -cf - | tar -C "$1" -xf -
  else
    tar --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$1" -xf -
  fi
}

# build NAME DIR UMASK LOCALE ZONE: one binary-only build of the tree in
# DIR, its .deb files kept in $tmp/NAME.
build() {
  local name=$1 dir=$2
  local log=$tmp/$name.log
  (
    cd "$dir"
    umask "$3"
    env LC_ALL="$4" LANG="$4" TZ="$5" DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
      dpkg-buildpackage -us -uc -b -Pnocheck >"$log" 2>&1
  ) || {
    tail -50 "$log"
    echo "FAIL: the $name build of the package failed" >&2
    exit 1
  }
  mkdir -p "$tmp/$name"
  mv "$(dirname "$dir")"/*.deb "$tmp/$name/"
  echo "$name build: $(cd "$tmp/$name" && ls)"
}

start=$(date +%s)
copy "$tmp/a/lianghengtong"
build first "$tmp/a/lianghengtong" 022 C.UTF-8 UTC
copy "$tmp/b/x/y/lianghengtong-src"
find "$tmp/b/x/y/lianghengtong-src" -exec touch -h -d '2001-02-03 04:05:06' {} +
zh=$(locale -a 2>/dev/null | grep -ix 'zh_CN.utf8' || echo C)
build second "$tmp/b/x/y/lianghengtong-src" 002 "$zh" Asia/Shanghai

status=0
for deb in "$tmp"/first/*.deb; do
  other=$tmp/second/$(basename "$deb")
  if [[ ! -f $other ]]; then
    echo "FAIL: the second build made no $(basename "$deb")" >&2
    status=1
  elif cmp -s "$deb" "$other"; then
    echo "identical: $(basename "$deb") $(sha256sum <"$deb" | cut -c1-16)"
  else
    echo "FAIL: $(basename "$deb") differs between the two builds:" >&2
    diffoscope --text - --no-progress "$deb" "$other" | head -400 || true
    status=1
  fi
done
[[ $(ls "$tmp/first" | wc -l) -eq $(ls "$tmp/second" | wc -l) ]] || { echo "FAIL: the builds made different packages" >&2; status=1; }
echo "two package builds in $(($(date +%s) - start)) s"
exit "$status"
