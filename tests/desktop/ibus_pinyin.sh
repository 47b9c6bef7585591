#!/usr/bin/env bash
# Runs ibus_pinyin.py: pinyin typed through IBus into the program as shipped,
# with real keys and clicks (XTEST) on a virtual X server of its own with a
# window manager, a private session bus and home, an IBus daemon of the
# test's own. Skipped (status 77) only where IBus or its libpinyin engine is
# not installed; any other missing tool fails the test and says so.
# Usage: ibus_pinyin.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh"
if ! command -v ibus-daemon >/dev/null || ! command -v ibus >/dev/null; then
  echo "SKIP: IBus is not installed (Debian package ibus)"
  exit 77
fi
if [[ ! -x /usr/libexec/ibus-engine-libpinyin ]]; then
  echo "SKIP: the libpinyin engine of IBus is not installed (Debian package ibus-libpinyin)"
  exit 77
fi
require Xvfb:xvfb dbus-run-session:dbus-daemon xdotool:xdotool xclip:xclip xwd:x11-apps xprop:x11-utils \
  openbox:openbox "$python":python3
[[ -x /usr/libexec/ibus-dconf ]] || fail "ibus-dconf is not installed (Debian package ibus)"
require_atspi

# Nothing of the user's input method or accessibility reaches the program:
# the test's daemon and the bus below are its own.
unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY IBUS_ADDRESS QT_IM_MODULE \
  GTK_IM_MODULE XMODIFIERS
private_home
bash "$here/on_xvfb.sh" --wm openbox bash -c 'xprop -root -remove AT_SPI_BUS 2>/dev/null; exec "$@"' - \
  timeout 170 dbus-run-session -- "$python" "$here/ibus_pinyin.py" "$program" \
  2> >(grep -v -e 'Failed to set fd limit' -e '^dbus-daemon\[' -e 'SpiRegistry daemon' >&2)
