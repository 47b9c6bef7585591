#!/usr/bin/env bash
# Start-up of the program beside a bare Qt window of the same size and
# widget count, measured in one run, interleaved:
#   - under Xvfb: time from start to the first top-level window being
#     mapped, and resident memory one second after that;
#   - offscreen: time from start to the first event-loop pass.
# Prints the medians of both programs, their ratio and difference, and the
# targets (start-up at most 1.1 times the bare window's, resident memory at
# most 3 MB above it).
#
#   bash bench/startup.sh [RUNS] [BUILD_DIR]     RUNS defaults to 10,
#                                                BUILD_DIR to build-bench (Release)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
build="${2:-build-bench}"

bash scripts/deps.sh --test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target lianghengtong bare_window lianghengtong_first_pass bare_window_first_pass \
  startup_probe >/dev/null

probe="$build/bench/startup_probe"
program="$build/lianghengtong"
bare="$build/bench/bare_window"
program_pass="$build/bench/lianghengtong_first_pass"
bare_pass="$build/bench/bare_window_first_pass"

tmp="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# A private X server; it writes its display number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$tmp/display" ]] && break; sleep 0.05; done
[[ -s "$tmp/display" ]] || { echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
display=":$(cat "$tmp/display")"

# The same environment for both programs: the X server, or offscreen.
on_x() { env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY="$display" "$@"; }
offscreen() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$@"; }

# One warm-up start each, so that no run pays for a cold file cache.
on_x "$probe" map "$program" >/dev/null
on_x "$probe" map "$bare" >/dev/null
offscreen "$probe" pass "$program_pass" >/dev/null
offscreen "$probe" pass "$bare_pass" >/dev/null

# Alternating which program goes first in each round.
for i in $(seq "$runs"); do
  if (( i % 2 )); then order=(program bare); else order=(bare program); fi
  for who in "${order[@]}"; do
    if [[ "$who" == program ]]; then map_target="$program" pass_target="$program_pass"
    else map_target="$bare" pass_target="$bare_pass"; fi
    on_x "$probe" map "$map_target" >>"$tmp/map.$who"
    offscreen "$probe" pass "$pass_target" >>"$tmp/pass.$who"
  done
done

median() {  # median of column $2 of file $1
  cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

pm=$(median "$tmp/map.program" 1)   bm=$(median "$tmp/map.bare" 1)
pr=$(median "$tmp/map.program" 2)   br=$(median "$tmp/map.bare" 2)
pp=$(median "$tmp/pass.program" 1)  bp=$(median "$tmp/pass.bare" 1)
pw=$(median "$tmp/pass.program" 3)  bw=$(median "$tmp/pass.bare" 3)

echo "Start-up, median of $runs runs each, interleaved ($(nproc) cores)"
awk -v pm="$pm" -v bm="$bm" -v pr="$pr" -v br="$br" -v pp="$pp" -v bp="$bp" -v pw="$pw" -v bw="$bw" 'BEGIN {
  printf "%-40s %10s %12s %12s %10s\n", "", "量衡通", "bare window", "program/bare", "target"
  printf "%-40s %10.1f %12.1f %11.2fx %10s\n", "Xvfb: start to window mapped (ms)", pm, bm, pm / bm, "<= 1.10x"
  printf "%-40s %10.1f %12.1f %+10.1f MB %10s\n", "Xvfb: resident 1 s after mapped (MB)", pr / 1024, br / 1024, (pr - br) / 1024, "<= +3 MB"
  printf "%-40s %10.1f %12.1f %11.2fx %10s\n", "offscreen: start to first event pass (ms)", pp, bp, pp / bp, "<= 1.10x"
  printf "%-40s %10d %12d\n", "widgets in the window", pw, bw
}'
if [[ "$pw" != "$bw" ]]; then
  echo "warning: the bare window holds $bw widgets, the program's window $pw: update kWidgets in bench/bare_window.cpp" >&2
fi
