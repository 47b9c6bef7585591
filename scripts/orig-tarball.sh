#!/usr/bin/env bash
# Makes the upstream tarball the Debian package is built on,
# ../lianghengtong_VERSION.orig.tar.gz beside the tree, where VERSION is the
# upstream part of debian/changelog's version (1.0.0 of 1.0.0-1 and of
# 1.0.0-1~bpo12+1). It holds the project's files but debian/ (the packaging,
# which the package's own debian.tar.xz carries) under lianghengtong-VERSION/.
#
# In a git checkout whose files (debian/ aside) are those of its commit, it
# is `git archive` of the release tag vVERSION when that tag holds the same
# files, else of the commit checked out: every entry with the commit's time,
# in git's order, owner root, compressed with gzip -n, so one commit always
# gives the same bytes. A tree with uncommitted changes, or without git (a
# copy of the files), is packed as it is: in name order, every entry with
# the time of the changelog's last entry, owner root.
#
# Usage: orig-tarball.sh            the orig tarball for dpkg-buildpackage
#        orig-tarball.sh --release  ../lianghengtong-VERSION.tar.gz, the
#                                   release tarball, from the tag only (the
#                                   same bytes as the orig tarball made
#                                   from the tag)
set -euo pipefail
cd "$(dirname "$0")/.."
release=false
case ${1:-} in
  --release) release=true ;;
  '') ;;
  *) echo "usage: $0 [--release]" >&2; exit 2 ;;
esac

# The changelog's first entry: "lianghengtong (1.0.0-1) unstable; ..." and
# its trailer " -- name <address>  date".
head=$(sed -n '1p' debian/changelog)
[[ $head =~ ^lianghengtong\ \(([^\)]+)\) ]] || { echo "debian/changelog: no version in '$head'" >&2; exit 1; }
version=${BASH_REMATCH[1]}
version=${version#*:}      # an epoch is no part of the file name
version=${version%-*}      # nor the Debian revision
prefix=lianghengtong-$version
tag=v$version
if $release; then
  out=../$prefix.tar.gz
else
  out=../lianghengtong_$version.orig.tar.gz
fi

upstream=(-- . ':(exclude)debian')
from=
if git rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [[ -z $(git status --porcelain --untracked-files=no "${upstream[@]}") ]]; then
  if git rev-parse -q --verify "refs/tags/$tag^{commit}" >/dev/null &&
    git diff --quiet "$tag" HEAD "${upstream[@]}"; then
    from=$tag
  else
    from=$(git rev-parse HEAD)
  fi
fi

if $release && [[ $from != "$tag" ]]; then
  echo "no release tarball: the tag $tag is missing, or the tree's files differ from it" >&2
  exit 1
fi

tmp=$(mktemp "$out.XXXXXX")
trap 'rm -f "$tmp"' EXIT
if [[ -n $from ]]; then
  git -c tar.umask=022 archive --format=tar --prefix="$prefix/" "$from" "${upstream[@]}" | gzip -9n >"$tmp"
  [[ $from == "$tag" ]] && what="the tag $tag" || what="the commit ${from:0:12} (not the tag $tag)"
else
  stamp=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' debian/changelog | head -1)
  epoch=$(date -d "$stamp" +%s)
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git ls-files -z "${upstream[@]}" | while IFS= read -r -d '' f; do [[ -e $f ]] && printf '%s\0' "$f"; done; }
  else
    list() {
      find . \( -path ./.git -o -path ./debian -o -path './build' -o -path './build-*' -o -path './obj-*' \) -prune \
        -o \( -type f -o -type l \) -printf '%P\0'
    }
  fi
  list | LC_ALL=C tar --null -T - --sort=name --format=gnu --mtime="@$epoch" \
    --owner=0 --group=0 --numeric-owner --mode='u+rw,go=rX' \
    --transform="flags=r;s|^|$prefix/|" -cf - | gzip -9n >"$tmp"
  what="the files as they are in the tree (not a commit)"
fi
mv "$tmp" "$out"
trap - EXIT
echo "$(cd .. && pwd)/$(basename "$out"): $what"
