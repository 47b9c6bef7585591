#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (a free display, picked
# by Xvfb) and exits with the command's status. With --wm, a window manager
# (openbox or xfwm4) runs on it first, as on a user's desktop: it gives the
# focus, draws the title bars and answers _NET_ACTIVE_WINDOW, so that keys
# pressed through XTEST reach the active window.
# Usage: on_xvfb.sh [--wm openbox|xfwm4] COMMAND...
set -euo pipefail
wm=
if [[ ${1:-} == --wm ]]; then
  wm=$2
  shift 2
fi
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is not installed (Debian package $2)" >&2; exit 1; }; }
need Xvfb xvfb
tmp=$(mktemp -d)
xvfb=
wmpid=
buspid=
cleanup() {
  [[ -n $wmpid ]] && kill "$wmpid" 2>/dev/null && wait "$wmpid" 2>/dev/null
  [[ -n $buspid ]] && kill "$buspid" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  # A settings portal the program had the bus start brings the document
  # portal, which mounts its file system in the runtime folder.
  if mountpoint -q "$tmp/runtime/doc" 2>/dev/null; then
    fusermount3 -u -z "$tmp/runtime/doc" 2>/dev/null || fusermount -u -z "$tmp/runtime/doc" 2>/dev/null ||
      umount -l "$tmp/runtime/doc" 2>/dev/null || true
  fi
  rm -rf "$tmp" 2>/dev/null || echo "note: $tmp is left behind: $(rm -rf "$tmp" 2>&1)" >&2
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
export DISPLAY=":$display" XDG_RUNTIME_DIR="$tmp/runtime"
unset WAYLAND_DISPLAY

if [[ -n $wm ]]; then
  need xprop x11-utils
  case $wm in
    openbox)
      need openbox openbox
      openbox </dev/null >"$tmp/wm.log" 2>&1 &
      ;;
    xfwm4)
      # xfwm4 reads its settings from xfconfd, over a session bus of its own
      # (xfconfd leaves when the bus does).
      need xfwm4 xfwm4
      need dbus-daemon dbus-daemon
      read -r bus buspid < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 | paste -sd ' ')
      HOME="$tmp" DBUS_SESSION_BUS_ADDRESS="$bus" xfwm4 --compositor=off --sm-client-disable \
        </dev/null >"$tmp/wm.log" 2>&1 &
      ;;
    *) echo "FAIL: unknown window manager $wm" >&2; exit 2 ;;
  esac
  wmpid=$!
  # The window manager is up once it names its check window on the root.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wmpid" 2>/dev/null || break
    sleep 0.05
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    cat "$tmp/wm.log" >&2
    echo "FAIL: $wm did not start" >&2
    exit 1
  fi
fi

status=0
"$@" || status=$?
exit "$status"
