#!/usr/bin/env bash
# Runs accessibility.py against PROGRAM on a virtual X server of its own,
# with a private session bus. With no display server
# or no accessibility stack this test fails and says why; it never passes
# without having run. Usage: accessibility.sh PROGRAM [PANEL_LIST], with
# PANEL_LIST the build's unit_panel_list (accessibility.py).
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh"
require Xvfb:xvfb dbus-run-session:dbus-daemon "$python":python3
require_atspi

# A virtual X server of its own (on_xvfb.sh, with -noreset: by default the
# server resets when its last client leaves and drops every connection still
# being set up; the accessibility client's short X connection can end just
# as the program connects). The session bus starts the accessibility bus
# (at-spi-bus-launcher) and its registry when the program or the client
# first asks for them.
bash "$here/on_xvfb.sh" timeout 50 dbus-run-session -- "$python" "$here/accessibility.py" "$program" ${2:+"$2"} \
  2> >(grep -v 'Failed to set fd limit' >&2)
