#!/usr/bin/env bash
# Turns the tree's debian/ into a backport for an older Debian release, as
# `dch --bpo` does: a new changelog entry VERSION~bpoN+1 for
# CODENAME-backports on top of the unstable one (1.0.0-1 becomes
# 1.0.0-1~bpo12+1 for bookworm-backports), so that the binary packages take
# their version from the changelog and sort below the unstable ones.
# Debian 12's lintian reports no newer-standards-version for a backport.
# Two other changes: Debian 12's dpkg-buildflags (dpkg 1.21) gives neither
# stack clash nor control-flow protection, which newer ones give with
# hardening=+all, so debian/rules adds them there, and it names large-file
# support future=+lfs rather than abi=+lfs; and the backport is no first
# upload, so the override for the first upload's changelog goes.
# The entry names DEBFULLNAME <DEBEMAIL> when they are set, else the
# maintainer of the entry below. Run it once, in a tree of its own (a clean
# clone), before the orig tarball and dpkg-buildpackage; a second run on
# the same release changes nothing.
# Usage: backport.sh [N]   N, the release number, defaults to this system's (12).
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-$(. /etc/os-release && echo "${VERSION_ID%%.*}")}
case $release in
  12) codename=bookworm ;;
  *) echo "backport.sh: no backport for Debian '$release' (Debian 12 only; 13 builds the unstable entry as it is)" >&2; exit 2 ;;
esac

head=$(sed -n '1p' debian/changelog)
[[ $head =~ ^lianghengtong\ \(([^\)]+)\)\ ([^\;]+)\; ]] || { echo "debian/changelog: cannot read '$head'" >&2; exit 1; }
version=${BASH_REMATCH[1]} dist=${BASH_REMATCH[2]}
if [[ $version == *~bpo$release+* ]]; then
  echo "debian/changelog is already a backport for $codename ($version)"
  exit 0
fi
[[ $version == *~bpo* ]] && { echo "debian/changelog is a backport for another release ($version)" >&2; exit 1; }
[[ $dist == unstable ]] || echo "note: the entry below is for $dist, not unstable" >&2
new=$version~bpo$release+1

trailer=$(sed -n '/^ -- /{p;q}' debian/changelog)
who=${trailer#' -- '}
who="${who%%>*}>"
[[ -n ${DEBFULLNAME:-} && -n ${DEBEMAIL:-} ]] && who="$DEBFULLNAME <$DEBEMAIL>"

{
  printf 'lianghengtong (%s) %s-backports; urgency=medium\n\n' "$new" "$codename"
  printf '  * Rebuild for %s-backports.\n' "$codename"
  printf '  * Add the stack clash and control-flow protection flags, which\n'
  printf '    dpkg-buildflags of %s does not give, and ask its dpkg for\n' "$codename"
  printf '    large files by the name it knows (future=+lfs).\n'
  printf '\n -- %s  %s\n\n' "$who" "$(LC_ALL=C date -R)"
  cat debian/changelog
} >debian/changelog.new
mv debian/changelog.new debian/changelog

# The two flags, on the architectures whose compilers have them
# (-fcf-protection is x86 only), after the line that sets the hardening.
flags='# dpkg-buildflags of Debian 12 (dpkg 1.21) knows neither stack clash nor
# control-flow protection, which newer ones give with hardening=+all: the
# same two flags are added here where the compiler has them.
ifneq (,$(filter $(DEB_HOST_ARCH),amd64 arm64 i386 ppc64el s390x))
export DEB_CXXFLAGS_MAINT_APPEND += -fstack-clash-protection
endif
ifneq (,$(filter $(DEB_HOST_ARCH),amd64 i386))
export DEB_CXXFLAGS_MAINT_APPEND += -fcf-protection
endif'
grep -qx 'include /usr/share/dpkg/architecture.mk' debian/rules ||
  { echo "debian/rules: no 'include /usr/share/dpkg/architecture.mk' to add the flags after" >&2; exit 1; }
grep -qx 'export DEB_BUILD_MAINT_OPTIONS = hardening=+all abi=+lfs' debian/rules ||
  { echo "debian/rules: no 'export DEB_BUILD_MAINT_OPTIONS = hardening=+all abi=+lfs' to rename for dpkg 1.21" >&2; exit 1; }
awk -v flags="$flags" '
  $0 == "export DEB_BUILD_MAINT_OPTIONS = hardening=+all abi=+lfs" { print "export DEB_BUILD_MAINT_OPTIONS = hardening=+all future=+lfs"; next }
  { print }
  $0 == "include /usr/share/dpkg/pkg-info.mk" { print ""; print flags }' debian/rules >debian/rules.new
chmod --reference=debian/rules debian/rules.new
mv debian/rules.new debian/rules

# The backport is not the package's first upload: the override for the
# first upload's changelog (debian/lianghengtong.lintian-overrides) would go
# unused.
sed -i '/^# The first upload/,/initial-upload-closes-no-bugs/d' debian/lianghengtong.lintian-overrides
[[ -s debian/lianghengtong.lintian-overrides ]] || rm debian/lianghengtong.lintian-overrides
echo "debian/changelog: $new for $codename-backports"
