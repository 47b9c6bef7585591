#!/bin/sh
# Prints the substvar qt:PrivateAbi for the program built in BUILDDIR:
# Qt keeps the classes of its private headers (those under a versioned
# folder, QtGui/6.8.2/QtGui/qpa/...) stable only within one release, and a
# program that uses them imports no symbol that tells dpkg-shlibdeps so.
# When a header of that kind went into the program's objects (ninja's record
# of what each object included), the program depends on the ABI that the
# header's Qt module provides: qt6-base-private-abi (= 6.8.2) on Debian 13,
# qt6-base-abi (= 6.4.2) on Debian 12, as the installed Qt library of the
# host architecture names it in Provides. Without such a header the
# substvar is empty.
# Usage: private-abi.sh BUILDDIR TARGET HOST_ARCH
set -eu
builddir=$1 target=$2 arch=$3

objects=$(cd "$builddir" && ninja -t inputs "$target" | grep '\.o$')
# shellcheck disable=SC2086  # one argument an object
deps=$(cd "$builddir" && ninja -t deps $objects)
# Without ninja's record (a build by another tool) no answer could be given.
printf '%s\n' "$deps" | grep -q '/QtCore/' || {
  echo "private-abi.sh: ninja recorded no Qt header for the objects of $target in $builddir" >&2
  exit 1
}
header=$(printf '%s\n' "$deps" |
  sed -n 's|^ *\(/.*/Qt[A-Za-z0-9]*/[0-9][0-9]*\.[0-9][0-9]*\.[0-9][0-9]*/Qt[A-Za-z0-9]*/.*\)$|\1|p' | sort -u | head -n 1)
if [ -z "$header" ]; then
  echo "private-abi.sh: $target uses none of Qt's private headers" >&2
  echo "qt:PrivateAbi="
  exit 0
fi

# The Qt module of the header (qt6-base), by the source package of the
# development package holding it.
owner=$(dpkg-query -S "$header" | sed -n '1s/: .*//p')
source=$(dpkg-query -W -f='${source:Package}' "$owner")
# The module's ABI as its libraries of the host architecture provide it:
# SOURCE-private-abi where Qt names that, else SOURCE-abi.
provides=$(dpkg-query -W -f='${Architecture} ${Provides}\n' | awk -v a="$arch" '$1 == a { $1 = ""; print }' |
  tr ',' '\n' | sed 's/^ *//; s/ *$//')
abi=$(printf '%s\n' "$provides" | grep -m1 -E "^$source-private-abi \(= [^)]+\)$" ||
  printf '%s\n' "$provides" | grep -m1 -E "^$source-abi \(= [^)]+\)$" || true)
if [ -z "$abi" ]; then
  echo "private-abi.sh: $target uses $header, but no installed $arch package provides $source-private-abi or $source-abi" >&2
  exit 1
fi
echo "private-abi.sh: $target uses $header: Depends $abi" >&2
echo "qt:PrivateAbi=$abi"
