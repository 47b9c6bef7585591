#!/usr/bin/env bash
# scripts/orig-tarball.sh makes one tarball per version, from git only: in
# a repository of its own holding the tree's files, the tarball is the
# project without debian/ under lianghengtong-VERSION/, mode 0644; made
# again, after scripts/backport.sh, and after a commit to debian/ alone, it
# is the same bytes. It refuses, leaving what lies in ../ alone, with an
# uncommitted change outside debian/, without git, and where a tarball of
# other contents lies already.
# Usage: orig_tarball_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/installed_tree.sh"
need git git

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/src"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z | tar --null -T - -cf -) | tar -C "$tmp/src" -xf -
else
  (cd "$source_dir" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -C "$tmp/src" -xf -
fi
cd "$tmp/src"
git init -q
git add -A
commit() { git -c user.name=orig_tarball_check -c user.email=check@localhost commit -q "$@"; }
commit -m "the tree as it is"

version=$(dpkg-parsechangelog -S Version 2>/dev/null || sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' debian/changelog)
version=${version#*:}
version=${version%-*}
tarball=$tmp/lianghengtong_$version.orig.tar.gz

# refused WHAT: the script fails, says why, and leaves the tarball as it was.
refused() {
  local before after status=0 out
  before=$(sha256sum "$tarball" 2>/dev/null || true)
  out=$(bash scripts/orig-tarball.sh 2>&1) || status=$?
  after=$(sha256sum "$tarball" 2>/dev/null || true)
  [[ $status == 1 ]] || fail "orig-tarball.sh $1: exit status $status, not 1: $out"
  [[ $out == "orig-tarball.sh: "* ]] || fail "orig-tarball.sh $1 says: $out"
  [[ $before == "$after" ]] || fail "orig-tarball.sh $1 changed the tarball"
  echo "refused $1: ${out#orig-tarball.sh: }"
}

bash scripts/orig-tarball.sh
[[ $(stat -c %a "$tarball") == 644 ]] || fail "the tarball's mode is $(stat -c %a "$tarball"), not 644"
tar -tzf "$tarball" >"$tmp/list"
grep -v "^lianghengtong-$version/" "$tmp/list" && fail "entries outside lianghengtong-$version/"
grep -q "^lianghengtong-$version/debian/" "$tmp/list" && fail "the tarball holds debian/"
grep -qx "lianghengtong-$version/CMakeLists.txt" "$tmp/list" || fail "the tarball lacks CMakeLists.txt"
first=$(sha256sum <"$tarball")

for step in "made again" "after backport.sh" "after a commit to debian/ alone"; do
  case $step in
    "after backport.sh") bash scripts/backport.sh 12 >/dev/null ;;
    "after a commit to debian/ alone") commit -a -m "the backport's entry" ;;
  esac
  out=$(bash scripts/orig-tarball.sh 2>&1) || fail "orig-tarball.sh $step: $out"
  [[ $(sha256sum <"$tarball") == "$first" ]] || fail "the tarball $step differs from the first"
  echo "the same bytes $step"
done

echo "# a change" >>README.md
refused "with an uncommitted change outside debian/"
commit -a -m "a change outside debian/"
refused "where the tarball of the commit before lies"
rm "$tarball"
bash scripts/orig-tarball.sh >/dev/null
[[ $(sha256sum <"$tarball") != "$first" ]] || fail "a change outside debian/ gave the same tarball"
rm -rf .git
refused "without git"
