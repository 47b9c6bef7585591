#!/usr/bin/env bash
# Runs screen_reader.py: the program and the Orca screen reader on a virtual
# X server of its own with a window manager (openbox), a private session bus
# and the accessibility bus it starts, keys pressed through XTEST (xdotool).
# Orca's configuration and everything the desktop would keep go to a folder
# of the test's own. A missing tool fails the test and says so.
# Usage: screen_reader.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
python=/usr/bin/python3
for need in Xvfb:xvfb dbus-run-session:dbus-daemon openbox:openbox xdotool:xdotool orca:orca "$python":python3; do
  command -v "${need%%:*}" >/dev/null || fail "${need%%:*} is not installed (Debian package ${need#*:})"
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "the AT-SPI bus launcher is not installed (Debian package at-spi2-core)"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# The settings Orca and the accessibility bus write (dconf) stay in $home.
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
bash "$here/on_xvfb.sh" timeout 55 dbus-run-session -- "$python" "$here/screen_reader.py" "$program" "$home" \
  2> >(grep -v 'Failed to set fd limit' >&2)
