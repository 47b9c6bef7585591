#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (a free display, picked
# by Xvfb) and exits with the command's status. Usage: on_xvfb.sh COMMAND...
set -euo pipefail
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is not installed (Debian package xvfb)" >&2; exit 1; }
tmp=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
mkfifo "$tmp/display"
# -noreset: no reset (which drops connections being set up) when a client leaves.
Xvfb -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
if ! read -r -t 10 display <"$tmp/display" || [[ -z $display ]]; then
  cat "$tmp/xvfb.log" >&2
  echo "FAIL: no display server: Xvfb did not start" >&2
  exit 1
fi
mkdir -m 700 "$tmp/runtime"
status=0
env -u WAYLAND_DISPLAY DISPLAY=":$display" XDG_RUNTIME_DIR="$tmp/runtime" "$@" || status=$?
exit "$status"
