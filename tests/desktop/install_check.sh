#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR under /usr: the tree holds the
# program, its desktop entry, AppStream metadata, icons, manual pages and
# guide; both validators accept them without a remark or warning (AppStream
# pedantic, offline), and the menu entry is found by English words too.
# Usage: install_check.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/installed_tree.sh"
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need file file
need readelf binutils

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }
rm "$tmp/install.log"
check_tree "$tmp" "$id"

# desktop-file-validate exits 0 on warnings and hints; any remark fails here.
remarks=$(desktop-file-validate "$tmp/usr/share/applications/$id.desktop" 2>&1) || fail "desktop-file-validate: $remarks"
[[ -z $remarks ]] || fail "desktop-file-validate: $remarks"
# Pedantic: errors and warnings fail; what is left (infos, pedantic hints
# such as the upper-case letters of the id) is printed.
metainfo=$tmp/usr/share/metainfo/$id.metainfo.xml
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
grep -E '^[EW]: ' <<<"$report" && fail "appstreamcli validate --pedantic warns"
echo "$report"
grep -q '<url type="homepage">https://' "$metainfo" || fail "the metainfo has no https homepage"
grep -Eiq '\.(invalid|example|test)\b|example\.(com|org|net)' "$metainfo" "$tmp/usr/share/applications/$id.desktop" &&
  fail "a placeholder address in the metadata"

# The entry keeps its Chinese name, comments in both languages, and is found
# by Chinese and English words.
entry=$tmp/usr/share/applications/$id.desktop
grep -qx 'Name=量衡通' "$entry" || fail "Name is not 量衡通"
grep -Eqx 'Comment=[ -~]+' "$entry" || fail "no English Comment"
grep -Eq '^Comment\[zh_CN\]=.*换算' "$entry" || fail "no Chinese Comment[zh_CN]"
# The English words under Keywords, the Chinese ones under Keywords[zh_CN]:
# each list in its own language only.
keywords=";$(sed -n 's/^Keywords=//p' "$entry")"
for word in unit converter calculator length temperature hexadecimal; do
  [[ $keywords == *";$word;"* ]] || fail "Keywords lacks $word"
done
[[ $keywords == *[^\;a-zA-Z]* ]] && fail "Keywords holds more than English words: $keywords"
keywords_zh=";$(sed -n 's/^Keywords\[zh_CN\]=//p' "$entry")"
for word in 长度 温度 进制 天干地支; do
  [[ $keywords_zh == *";$word;"* ]] || fail "Keywords[zh_CN] lacks $word"
done
[[ $keywords_zh == *[a-zA-Z]* ]] && fail "Keywords[zh_CN] holds Latin letters: $keywords_zh"
# The tree as a software centre reads it: metadata, desktop entry and icons together.
appstreamcli validate-tree --no-net "$tmp" || fail "appstreamcli validate-tree"
echo "installed tree and metadata are valid"
