#!/usr/bin/env bash
# Makes the upstream tarball the Debian package is built on,
# ../lianghengtong_VERSION.orig.tar.gz beside the tree, where VERSION is the
# upstream part of debian/changelog's version (1.0.0 of 1.0.0-1 and of
# 1.0.0-1~bpo12+1). It holds the project's files but debian/ (the packaging,
# which the package's own debian.tar.xz carries) under lianghengtong-VERSION/.
#
# The archive accepts one tarball per version, so it is made one way only:
# `git archive` of the release tag vVERSION where that tag exists, else of
# the last commit that changed a file outside debian/; every entry with the commit's time, in git's
# order, owner root, mode 0644 or 0755, compressed with gzip -n. The
# backport (scripts/backport.sh changes debian/ only, committed or not)
# gives the same bytes as the unstable upload. It refuses, saying what to do, without git, with
# uncommitted changes outside debian/, with a tag whose files are not the
# tree's, and where a tarball of another content already lies in ../ (that
# of an upload is kept, never replaced).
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

# The changelog's first entry: "lianghengtong (1.0.0-1) unstable; ...".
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
refuse() {
  echo "orig-tarball.sh: $*" >&2
  exit 1
}
command -v git >/dev/null ||
  refuse "git is not installed: the tarball is made from git only (apt-get install git)"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  refuse "not a git checkout: the tarball is made from git only (git clone the project and run it there)"
[[ -z $(git status --porcelain --untracked-files=no "${upstream[@]}") ]] ||
  refuse "the tree has uncommitted changes outside debian/: commit them (or git stash them) first"
if git rev-parse -q --verify "refs/tags/$tag^{commit}" >/dev/null; then
  git diff --quiet "$tag" HEAD "${upstream[@]}" ||
    refuse "the tree's files differ from the release tag $tag: the tarball of $version is the tag's (check out $tag, or give the changes a new version in debian/changelog)"
  from=$tag what="the tag $tag"
elif $release; then
  refuse "no release tarball: there is no tag $tag"
else
  # The last commit that changed a file outside debian/: commits to the
  # packaging alone (the backport's, say) keep the tarball as it was.
  from=$(git rev-list -1 HEAD "${upstream[@]}")
  what="the commit ${from:0:12}, the last outside debian/ (no tag $tag)"
fi

tmp=$(mktemp "$out.XXXXXX")
trap 'rm -f "$tmp"' EXIT
git -c tar.umask=022 archive --format=tar --prefix="$prefix/" "$from" "${upstream[@]}" | gzip -9n >"$tmp"
chmod 0644 "$tmp"
if [[ -e $out ]]; then
  cmp -s "$tmp" "$out" ||
    refuse "$(cd .. && pwd)/$(basename "$out") exists with other contents: one version has one tarball; if that one was never uploaded, remove it and run this again"
  echo "$(cd .. && pwd)/$(basename "$out"): kept, the same bytes as $what"
  exit 0
fi
mv "$tmp" "$out"
trap - EXIT
echo "$(cd .. && pwd)/$(basename "$out"): $what"
