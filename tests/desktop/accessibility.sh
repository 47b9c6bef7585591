#!/usr/bin/env bash
# Starts a virtual X server on a free display and a private session bus,
# then runs accessibility.py against PROGRAM there. With no display server
# or no accessibility stack this test fails and says why; it never passes
# without having run. Usage: accessibility.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Debian's own interpreter: python3-pyatspi installs for it, whatever python3 is first on PATH.
python=/usr/bin/python3
for need in Xvfb:xvfb dbus-run-session:dbus-daemon "$python":python3; do
  command -v "${need%%:*}" >/dev/null || fail "${need%%:*} is not installed (Debian package ${need#*:}); no display server for the accessibility test"
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "the AT-SPI bus launcher is not installed (Debian package at-spi2-core)"
"$python" -c 'import pyatspi' 2>/dev/null || fail "$python cannot import pyatspi (Debian package python3-pyatspi)"

tmp=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the pipe.
# -noreset: by default the server resets when its last client leaves and
# drops every connection still being set up; the accessibility client's
# short X connection can end just as the program connects.
mkfifo "$tmp/display"
Xvfb -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
if ! read -r -t 10 display <"$tmp/display" || [[ -z $display ]]; then
  cat "$tmp/xvfb.log" >&2
  fail "no display server: Xvfb did not start"
fi
echo "Xvfb on :$display"

mkdir -m 700 "$tmp/runtime"
# The session bus starts the accessibility bus (at-spi-bus-launcher) and its
# registry when the program or the client first asks for them.
DISPLAY=:$display XDG_RUNTIME_DIR=$tmp/runtime \
  timeout 50 dbus-run-session -- "$python" "$here/accessibility.py" "$program" 2> >(grep -v 'Failed to set fd limit' >&2)
