# Checks shared by the install and package tests; sourced, not run.
# check_tree ROOT ID [package [FILE...]]: ROOT holds exactly the program's
# files under usr/ (a package also the Debian changelog, changelog.Debian.gz,
# the guide compressed, and the FILEs given, such as the lintian overrides the source ships),
# each icon is the size its folder names, the desktop entry's Icon and Exec
# name an installed icon and program, the installed program carries no
# RPATH or RUNPATH, and the compressed files are gzip -9 without a name.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# need TOOL PACKAGE: a missing tool is installed through the set-up lists
# (scripts/deps.sh --test), never skipped; the test fails if that fails.
need() {
  command -v "$1" >/dev/null && return
  echo "$1 is missing: installing the test packages" >&2
  bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/deps.sh" --test >&2 || true
  command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2, listed in scripts/packages/test-desktop.txt)"
}

check_tree() {
  local root=$1 id=$2 kind=${3:-}
  local extra=("${@:4}")
  local expected actual
  local gzipped=(usr/share/doc/lianghengtong/changelog.gz usr/share/man/man1/lianghengtong.1.gz
    usr/share/man/zh_CN/man1/lianghengtong.1.gz)
  if [[ $kind == package ]]; then
    gzipped+=(usr/share/doc/lianghengtong/changelog.Debian.gz usr/share/doc/lianghengtong/guide-zh.md.gz)
  fi
  expected=$(
    printf '%s\n' usr/bin/lianghengtong \
      "usr/share/applications/$id.desktop" \
      "usr/share/metainfo/$id.metainfo.xml" \
      "usr/share/icons/hicolor/scalable/apps/$id.svg" \
      usr/share/doc/lianghengtong/copyright \
      usr/share/doc/lianghengtong/changelog.gz \
      usr/share/man/man1/lianghengtong.1.gz \
      usr/share/man/zh_CN/man1/lianghengtong.1.gz
    for size in 16 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done
    if [[ $kind == package ]]; then echo usr/share/doc/lianghengtong/changelog.Debian.gz; fi
    # The guide as installed; the package's compressed by dh_compress, as
    # Debian keeps its documents and the manual page names it.
    if [[ $kind == package ]]; then echo usr/share/doc/lianghengtong/guide-zh.md.gz; else echo usr/share/doc/lianghengtong/guide-zh.md; fi
    if ((${#extra[@]})); then printf '%s\n' "${extra[@]}"; fi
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

  # An installed program finds its libraries in the system's folders only.
  local paths
  paths=$(readelf -d "$root/usr/bin/lianghengtong" | grep -E '\((RPATH|RUNPATH)\)') &&
    fail "the installed program carries a library path: $paths"
  local gz
  for gz in "${gzipped[@]}"; do
    file -b "$root/$gz" | grep -q '^gzip compressed data, max compression' || fail "$gz: $(file -b "$root/$gz")"
    file -b "$root/$gz" | grep -Eq ', (was|last modified)' && fail "$gz keeps a name or time stamp: $(file -b "$root/$gz")"
  done
  return 0
}
