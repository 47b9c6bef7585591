#!/usr/bin/env bash
# Start-up of 量衡通 beside a bare Qt window of the same size and widget
# count, measured in one run, interleaved:
#   - under Xvfb: time from start to the first top-level window being
#     mapped, and resident memory one second after that;
#   - offscreen: time from start to the first event-loop pass.
# A third program, the bare window with one line of Chinese text, shows how
# much of the difference is the font system's start, which any window that
# shows text pays. Prints the medians, the program's ratio and difference
# to each floor, and the targets (start-up at most 1.1 times the bare
# window's, resident memory at most 3 MB above it).
#
# The program is also started, in the same rounds, as the desktops start
# it: under GNOME (XDG_CURRENT_DESKTOP=GNOME: Qt would load its GTK theme,
# the program starts with Qt's own), under GNOME with the GTK theme asked
# for (QT_QPA_PLATFORMTHEME=gtk3, what Qt does by itself there) and under
# KDE (Qt's built-in KDE theme). These rows are compared with the program
# on plain X (targets: at most 1.3 times its time, 5 MB above its memory).
#
# With BEFORE, a folder holding another build's lianghengtong (a Release
# build of an earlier commit, say), that program is started in the same
# rounds too, alternating with this one, on plain X and as GNOME and KDE
# start it, and the two are printed side by side: a change measured before
# and after.
#
#   bash bench/startup.sh [RUNS] [BUILD_DIR] [BEFORE]   RUNS defaults to 10,
#                                                       BUILD_DIR to build-bench (Release)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
build="${2:-build-bench}"
before="${3:-}"
if [[ -n "$before" && ! -x "$before/lianghengtong" ]]; then
  echo "no program $before/lianghengtong to compare with" >&2
  exit 1
fi

bash scripts/deps.sh --test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target lianghengtong lianghengtong_first_pass bare_window bare_window_first_pass \
  bare_text_window bare_text_window_first_pass startup_probe >/dev/null

probe="$build/bench/startup_probe"
names=(program bare text)
desktops=(gnome gtk kde)
declare -A desktop_env=([gnome]="XDG_CURRENT_DESKTOP=GNOME"
                        [gtk]="XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3"
                        [kde]="XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5")
declare -A shown=([program]="$build/lianghengtong" [bare]="$build/bench/bare_window"
                  [text]="$build/bench/bare_text_window")
declare -A passed=([program]="$build/bench/lianghengtong_first_pass" [bare]="$build/bench/bare_window_first_pass"
                   [text]="$build/bench/bare_text_window_first_pass")

tmp="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# A private X server; it writes its display number once it accepts clients.
# -noreset: each run's exit would otherwise reset the server while the
# next run is connecting.
Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$tmp/display" ]] && break; sleep 0.05; done
[[ -s "$tmp/display" ]] || { echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
display=":$(cat "$tmp/display")"

# The same environment for every program: the X server, or offscreen. No
# desktop is named unless a desktop row names one, and no theme chosen.
on_x() {
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME -u GTK_THEME \
    -u KDE_SESSION_VERSION -u DBUS_SESSION_BUS_ADDRESS DISPLAY="$display" "$@"
}
# The program on the X server as desktop $1 starts it.
on_desktop() {
  local who=$1
  shift
  # shellcheck disable=SC2086 # the variables are words on purpose
  on_x ${desktop_env[$who]} "$@"
}
offscreen() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$@"; }
# On plain X ("x") or as a desktop starts it.
settings=(x gnome kde)
on_setting() {
  local where=$1
  shift
  if [[ $where == x ]]; then on_x "$@"; else on_desktop "$where" "$@"; fi
}
declare -A compared=([after]="$build/lianghengtong" [before]="$before/lianghengtong")

# One start each first, so that no measured run pays for a cold file cache.
for who in "${names[@]}"; do
  on_x "$probe" map "${shown[$who]}" >/dev/null
  offscreen "$probe" pass "${passed[$who]}" >/dev/null
done
for who in "${desktops[@]}"; do on_desktop "$who" "$probe" map "${shown[program]}" >/dev/null; done
[[ -z "$before" ]] || on_x "$probe" map "${compared[before]}" >/dev/null

# Each round starts with the next program in turn.
for i in $(seq 0 $((runs - 1))); do
  for k in 0 1 2; do
    who="${names[$(((i + k) % 3))]}"
    on_x "$probe" map "${shown[$who]}" >>"$tmp/map.$who"
    offscreen "$probe" pass "${passed[$who]}" >>"$tmp/pass.$who"
  done
  for k in 0 1 2; do
    who="${desktops[$(((i + k) % 3))]}"
    on_desktop "$who" "$probe" map "${shown[program]}" >>"$tmp/map.$who"
  done
  if [[ -n "$before" ]]; then
    for where in "${settings[@]}"; do
      for k in 0 1; do
        if (((i + k) % 2 == 0)); then which=before; else which=after; fi
        on_setting "$where" "$probe" map "${compared[$which]}" >>"$tmp/cmp.$which.$where"
      done
    done
  fi
done

median() {  # median of column $2 of file $1
  cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
args=()
for who in "${names[@]}"; do
  args+=(-v "map_$who=$(median "$tmp/map.$who" 1)" -v "rss_$who=$(median "$tmp/map.$who" 2)"
         -v "pass_$who=$(median "$tmp/pass.$who" 1)" -v "built_$who=$(median "$tmp/pass.$who" 3)"
         -v "widgets_$who=$(median "$tmp/pass.$who" 4)")
done
for who in "${desktops[@]}"; do
  args+=(-v "map_$who=$(median "$tmp/map.$who" 1)" -v "rss_$who=$(median "$tmp/map.$who" 2)")
done

echo "Start-up of 量衡通 (lianghengtong), median of $runs runs each, interleaved, on $(nproc) cores"
awk "${args[@]}" 'BEGIN {
  row = "%-38s %13s %9s %9s %10s %11s %9s\n"
  printf row, "", "lianghengtong", "bare", "bare+text", "vs bare", "vs text", "target"
  printf "%-38s %13.1f %9.1f %9.1f %9.2fx %10.2fx %9s\n", "Xvfb: start to window mapped (ms)",
         map_program, map_bare, map_text, map_program / map_bare, map_program / map_text, "<= 1.10x"
  printf "%-38s %13.1f %9.1f %9.1f %+7.1f MB %+8.1f MB %9s\n", "Xvfb: resident 1 s after mapped (MB)",
         rss_program / 1024, rss_bare / 1024, rss_text / 1024, (rss_program - rss_bare) / 1024,
         (rss_program - rss_text) / 1024, "<= +3 MB"
  printf "%-38s %13.1f %9.1f %9.1f %9.2fx %10.2fx %9s\n", "offscreen: start to first pass (ms)",
         pass_program, pass_bare, pass_text, pass_program / pass_bare, pass_program / pass_text, "<= 1.10x"
  printf "%-38s %13d %9d %9d\n", "widgets built by the first pass", built_program, built_bare, built_text
  printf "%-38s %13d %9d %9d\n", "widgets once every page was shown", widgets_program, widgets_bare, widgets_text
  printf "\n%-38s %13s %9s %9s %10s %11s\n", "Xvfb, the program as desktops start it", "plain X", "GNOME",
         "GNOME+GTK", "KDE", "target"
  printf "%-38s %13.1f %9.1f %9.1f %10.1f %11s\n", "start to window mapped (ms)", map_program, map_gnome,
         map_gtk, map_kde, "<= 1.30x"
  printf "%-38s %13s %8.2fx %8.2fx %9.2fx\n", "  against plain X", "", map_gnome / map_program,
         map_gtk / map_program, map_kde / map_program
  printf "%-38s %13.1f %9.1f %9.1f %10.1f %11s\n", "resident 1 s after mapped (MB)", rss_program / 1024,
         rss_gnome / 1024, rss_gtk / 1024, rss_kde / 1024, "<= +5 MB"
  printf "%-38s %13s %+6.1f MB %+6.1f MB %+7.1f MB\n", "  against plain X", "", (rss_gnome - rss_program) / 1024,
         (rss_gtk - rss_program) / 1024, (rss_kde - rss_program) / 1024
  if (widgets_program != widgets_bare)
    printf "warning: the bare window holds %d widgets, the main window %d: update kWidgets in bench/bare_window.cpp\n",
           widgets_bare, widgets_program > "/dev/stderr"
}'

if [[ -n "$before" ]]; then
  echo
  echo "Before ($before/lianghengtong) and after ($build/lianghengtong), alternating, $runs runs each"
  printf '%-38s %13s %9s %9s %11s %10s %9s\n' "" "before (ms)" "after" "after/bef" "before (MB)" "after" "diff"
  for where in "${settings[@]}"; do
    label=$(case $where in x) echo "plain X" ;; gnome) echo "GNOME" ;; kde) echo "KDE" ;; esac)
    awk -v label="$label" -v mb="$(median "$tmp/cmp.before.$where" 1)" -v ma="$(median "$tmp/cmp.after.$where" 1)" \
      -v rb="$(median "$tmp/cmp.before.$where" 2)" -v ra="$(median "$tmp/cmp.after.$where" 2)" 'BEGIN {
        printf "%-38s %13.1f %9.1f %8.2fx %11.1f %10.1f %+6.1f MB\n", label ": start to window mapped", mb, ma, ma / mb,
               rb / 1024, ra / 1024, (ra - rb) / 1024 }'
  done
fi
