#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR under /usr: the tree holds the
# program, its desktop entry, AppStream metadata and icons, and both
# validators accept them. Usage: install_check.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/installed_tree.sh"
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need file file

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }
rm "$tmp/install.log"
check_tree "$tmp" "$id"

# desktop-file-validate exits 0 on warnings and hints; any remark fails here.
remarks=$(desktop-file-validate "$tmp/usr/share/applications/$id.desktop" 2>&1) || fail "desktop-file-validate: $remarks"
[[ -z $remarks ]] || fail "desktop-file-validate: $remarks"
appstreamcli validate --no-net "$tmp/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# The tree as a software centre reads it: metadata, desktop entry and icons together.
appstreamcli validate-tree --no-net "$tmp" || fail "appstreamcli validate-tree"
echo "installed tree and metadata are valid"
