# Checks shared by the install and package tests; sourced, not run.
# check_tree ROOT ID: ROOT holds exactly the program's files under usr/,
# each icon is the size its folder names, and the desktop entry's Icon and
# Exec name an installed icon and program.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {
  command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2, listed in scripts/packages/test-desktop.txt)"
}

check_tree() {
  local root=$1 id=$2
  local expected actual
  expected=$(
    printf '%s\n' usr/bin/lianghengtong \
      "usr/share/applications/$id.desktop" \
      "usr/share/metainfo/$id.metainfo.xml" \
      "usr/share/icons/hicolor/scalable/apps/$id.svg" \
      usr/share/doc/lianghengtong/copyright
    for size in 16 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done
  )
  actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||')
  diff <(sort <<<"$expected") <(sort <<<"$actual") >&2 ||
    fail "the installed files differ from the expected list (< missing, > unexpected)"

  [[ -x $root/usr/bin/lianghengtong ]] || fail "usr/bin/lianghengtong is not executable"
  file -b "$root/usr/bin/lianghengtong" | grep -q '^ELF' || fail "usr/bin/lianghengtong is not an ELF executable"
  for size in 16 32 48 64 128 256; do
    local png=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
  done
  file -b "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" | grep -q SVG || fail "the scalable icon is not SVG"

  local entry=$root/usr/share/applications/$id.desktop
  grep -qx "Icon=$id" "$entry" || fail "the desktop entry's Icon is not $id"
  local exec
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [[ -x $root/usr/bin/$exec ]] || fail "the desktop entry's Exec ($exec) is not in usr/bin"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
}
