#!/usr/bin/env bash
# Runs a test program on a private session bus of its own, with a fake
# settings portal on it (fake_portal.py). Usage: dark_switch.sh COMMAND...
# (run by on_xvfb.sh)
set -euo pipefail
here=$(dirname "$0")
command -v dbus-daemon >/dev/null || { echo "FAIL: dbus-daemon is not installed (Debian package dbus-daemon)" >&2; exit 1; }
tmp=$(mktemp -d)
bus='' portal=''
cleanup() {
  for pid in $portal $bus; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
mkfifo "$tmp/address" "$tmp/portal"
dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$tmp/address" >/dev/null 2>"$tmp/bus.log" &
bus=$!
if ! read -r -t 10 address <"$tmp/address" || [[ -z $address ]]; then
  cat "$tmp/bus.log" >&2
  echo "FAIL: the session bus did not start" >&2
  exit 1
fi
export DBUS_SESSION_BUS_ADDRESS=$address
# Debian's own interpreter: python3-gi installs for it, whatever python3 is first on PATH.
/usr/bin/python3 "$here/fake_portal.py" >"$tmp/portal" &
portal=$!
if ! read -r -t 10 ready <"$tmp/portal" || [[ $ready != ready ]]; then
  echo "FAIL: the fake settings portal did not start" >&2
  exit 1
fi
mkdir "$tmp/config"
status=0
XDG_CONFIG_HOME="$tmp/config" "$@" || status=$?
exit "$status"
