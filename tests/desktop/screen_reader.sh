#!/usr/bin/env bash
# Runs screen_reader.py: the program and the Orca screen reader on a virtual
# X server of its own with a window manager (openbox), a private session bus
# and the accessibility bus it starts, keys pressed through XTEST (xdotool).
# Orca's configuration and everything the desktop would keep go to a folder
# of the test's own. A missing tool fails the test and says so; a user's
# Orca running beside it does not (see below).
# Usage: screen_reader.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/runner.sh"
require Xvfb:xvfb dbus-run-session:dbus-daemon openbox:openbox xdotool:xdotool orca:orca "$python":python3
require_atspi

# The settings Orca and the accessibility bus write (dconf) stay in $home.
private_home

# Orca does not start where another Orca of the same user runs (it looks for
# one by its process name), as the user's own screen reader may. So the
# test's Orca, with everything else the test starts, runs in a PID namespace
# of its own, where it sees none of the user's processes. Where no such
# namespace can be made and another Orca runs, the test is skipped.
if ((EUID == 0)); then
  apart=(unshare --pid --fork --kill-child --mount-proc)
else
  apart=(unshare --map-current-user --pid --fork --kill-child --mount-proc)
fi
# The user's Orca: one of this user's processes named orca.
other_orca() {
  local process
  for process in /proc/[0-9]*; do
    if [[ -O $process && $(cat "$process/comm" 2>/dev/null) == orca ]]; then
      echo "${process#/proc/}"
      return 0
    fi
  done
  return 1
}
if ! why=$("${apart[@]}" true 2>&1); then
  apart=()
  if pid=$(other_orca); then
    echo "SKIP: another Orca runs as this user (process $pid), and the test's Orca cannot be" \
      "run apart from it: ${why:-unshare failed}"
    exit 77
  fi
fi
status=0
"${apart[@]}" bash "$here/on_xvfb.sh" timeout 55 dbus-run-session -- "$python" "$here/screen_reader.py" "$program" \
  "$home" 2> >(grep -v 'Failed to set fd limit' >&2) || status=$?
# Without a namespace of its own, a user's Orca that started while the
# test ran stops the test's: that is skipped too, not failed.
if ((status != 0 && ${#apart[@]} == 0)) && pid=$(other_orca); then
  echo "SKIP: another Orca started as this user while the test ran (process $pid), and the test's Orca" \
    "cannot be run apart from it: ${why:-unshare failed}"
  exit 77
fi
exit "$status"
