#!/usr/bin/env bash
# Runs accessibility.py against PROGRAM on a virtual X server of its own,
# with a private session bus. With no display server
# or no accessibility stack this test fails and says why; it never passes
# without having run. Usage: accessibility.sh PROGRAM [PANEL_LIST], with
# PANEL_LIST the build's unit_panel_list (accessibility.py).
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Debian's own interpreter: python3-pyatspi installs for it, whatever python3 is first on PATH.
python=/usr/bin/python3
# The shared module atspi_common.py is imported from the source tree: no
# __pycache__ is left there.
export PYTHONDONTWRITEBYTECODE=1
for need in Xvfb:xvfb dbus-run-session:dbus-daemon "$python":python3; do
  command -v "${need%%:*}" >/dev/null || fail "${need%%:*} is not installed (Debian package ${need#*:}); no display server for the accessibility test"
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "the AT-SPI bus launcher is not installed (Debian package at-spi2-core)"
"$python" -c 'import pyatspi' 2>/dev/null || fail "$python cannot import pyatspi (Debian package python3-pyatspi)"

# A virtual X server of its own (on_xvfb.sh, with -noreset: by default the
# server resets when its last client leaves and drops every connection still
# being set up; the accessibility client's short X connection can end just
# as the program connects). The session bus starts the accessibility bus
# (at-spi-bus-launcher) and its registry when the program or the client
# first asks for them.
bash "$here/on_xvfb.sh" timeout 50 dbus-run-session -- "$python" "$here/accessibility.py" "$program" ${2:+"$2"} \
  2> >(grep -v 'Failed to set fd limit' >&2)
