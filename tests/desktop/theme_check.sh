#!/usr/bin/env bash
# Which platform theme the program starts with on a GTK-based desktop, on
# the X server of DISPLAY: Qt's own where the user has chosen none (Qt's GTK
# theme is not loaded), and the user's QT_QPA_PLATFORMTHEME where one is set.
# Usage: theme_check.sh PROGRAM (run by on_xvfb.sh)
set -euo pipefail
program=$1
gtk_plugin=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n1)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts the program in the given environment, waits until Qt has loaded
# its X platform plugin (the theme is chosen right after) and a while more,
# and prints whether the GTK theme plugin is loaded: "gtk3" or "qt".
theme_of() {
  env -u QT_QPA_PLATFORMTHEME -u GTK_THEME QT_QPA_PLATFORM=xcb "$@" "$program" >/dev/null 2>&1 &
  local pid=$! seen=""
  for _ in $(seq 50); do
    sleep 0.1
    kill -0 "$pid" 2>/dev/null || fail "the program ended early ($*)"
    if grep -q 'platforms/libqxcb' "/proc/$pid/maps"; then
      sleep 1
      if grep -q libqgtk3 "/proc/$pid/maps"; then seen=gtk3; else seen=qt; fi
      break
    fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -n $seen ]] || fail "the program did not start ($*)"
  echo "$seen"
}

for desktop in GNOME ubuntu:GNOME XFCE; do
  got=$(theme_of XDG_CURRENT_DESKTOP=$desktop)
  [[ $got == qt ]] || fail "under $desktop the program loaded Qt's GTK theme"
  echo "$desktop: Qt's own theme"
done
if [[ -n $gtk_plugin ]]; then
  got=$(theme_of XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3)
  [[ $got == gtk3 ]] || fail "QT_QPA_PLATFORMTHEME=gtk3 did not load the GTK theme"
  echo "GNOME with QT_QPA_PLATFORMTHEME=gtk3: the GTK theme"
else
  echo "Qt's GTK theme plugin is not installed (qt6-gtk-platformtheme): the user's choice is not checked"
fi
