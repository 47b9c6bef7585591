#!/usr/bin/env bash
# Runs user_level.py: the program as shipped, worked with real clicks and
# keys (XTEST) on a virtual X server of its own with a window manager, a
# private session bus and the accessibility bus it starts. The
# accessibility switch the test turns on is kept by that bus in dconf: in
# a folder of the test's own, not the user's. A missing tool fails the
# test and says so.
# Usage: user_level.sh openbox|xfwm4 PROGRAM PANEL_LIST [GROUP...], with
# PANEL_LIST the build's unit_panel_list (user_level.py).
set -euo pipefail
wm=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh"
require Xvfb:xvfb dbus-run-session:dbus-daemon xdotool:xdotool xwd:x11-apps xwininfo:x11-utils xprop:x11-utils \
  "$wm:$wm" "$python":python3
require_atspi

# The program gets nothing from the user's environment that would turn its
# accessibility on: the desktop's switch on the bus below does.
unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
private_home
# xfwm4, a GTK program, starts an accessibility bus on the session bus
# on_xvfb.sh gives it and names that bus on the root window, where AT-SPI
# clients look first; the program and the test share the session bus of
# dbus-run-session and so its accessibility bus, and the name is removed.
# LHT_PROFILE=1 profiles the test's own time.
bash "$here/on_xvfb.sh" --wm "$wm" bash -c 'xprop -root -remove AT_SPI_BUS 2>/dev/null; exec "$@"' - \
  timeout 170 dbus-run-session -- "$python" ${LHT_PROFILE:+-m cProfile -s cumtime} "$here/user_level.py" \
  "$program" "${@:3}" 2> >(grep -v -e 'Failed to set fd limit' -e '^dbus-daemon\[' -e 'SpiRegistry daemon' >&2)
