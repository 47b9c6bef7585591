#!/usr/bin/env bash
# The message boxes without Qt's Chinese texts (qt6-translations-l10n, which
# the package only recommends): the program as shipped, copied beside a
# qt.conf that gives Qt's own paths but an empty translations folder, so
# that Qt finds no texts of its own, worked as a person works it through
# user_level.py's message box group: every kind of box opened, its button
# found by the name 确定 and clicked.
# Usage: no_qt_texts.sh PROGRAM PANEL_LIST
set -euo pipefail
program=$1 panels=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh"
qtpaths=$(command -v qtpaths6 || echo /usr/lib/qt6/bin/qtpaths6)
[[ -x $qtpaths ]] || fail "qtpaths6 is not installed (Debian package qt6-base-dev-tools)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin" "$tmp/no-translations"
cp "$program" "$tmp/bin/lianghengtong"
# A qt.conf beside the program sets every path Qt takes from it: those not
# named would fall to folders beside the program.
query() { "$qtpaths" --query "$1"; }
cat >"$tmp/bin/qt.conf" <<CONF
[Paths]
Prefix=$(query QT_INSTALL_PREFIX)
ArchData=$(query QT_INSTALL_ARCHDATA)
Data=$(query QT_INSTALL_DATA)
Libraries=$(query QT_INSTALL_LIBS)
LibraryExecutables=$(query QT_INSTALL_LIBEXECS)
Binaries=$(query QT_INSTALL_BINS)
Plugins=$(query QT_INSTALL_PLUGINS)
Translations=$tmp/no-translations
CONF
bash "$here/user_level.sh" openbox "$tmp/bin/lianghengtong" "$panels" MessageBoxes
