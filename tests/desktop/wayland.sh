#!/usr/bin/env bash
# Runs wayland.py against PROGRAM: weston and mutter on a virtual X server of
# its own (for the clicks and keys), weston, sway and KWin headless, natively
# and through weston's and sway's Xwayland. Without them, Qt's
# Wayland platform or the X tools this test fails and says why; it never
# passes without having run. Usage: wayland.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh"
require weston:weston mutter:mutter kwin_wayland:kwin-wayland gdbus:libglib2.0-bin sway:sway swaymsg:sway \
  setpriv:util-linux Xvfb:xvfb Xwayland:xwayland xdotool:xdotool xwd:x11-apps dbus-run-session:dbus-daemon \
  "$python":python3
require_atspi
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
  fail "Qt's Wayland platform is not installed in $plugins (Debian package qt6-wayland)"
# A private session bus: what was typed is read back through the
# accessibility bus it starts.
bash "$here/on_xvfb.sh" timeout 170 dbus-run-session -- "$python" "$here/wayland.py" "$program" \
  2> >(grep -v 'Failed to set fd limit' >&2)
