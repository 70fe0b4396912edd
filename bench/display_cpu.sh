#!/usr/bin/env bash
# Run by hand, not in CI: what monitoring costs on a real X display. Starts Xvfb with openbox,
# the program on the simulated board and the empty Qt program (qmt_idle_timer, a window whose
# 30 ms timer does nothing) side by side, drives the program through the wizard to the Visual
# Display tab and Easy Setup, and prints both processes' CPU share over the same window, with
# their ratio; then the same with the large graph window open as well.
#
#   bench/display_cpu.sh [BUILD_DIR]
#
# SECONDS_PER_RUN (60) is the length of each measured window. PERIOD_MS (30) is typed into
# the Options dialog's monitoring interval before measuring; the tick rate reached is then
# counted from the simulator's request trace (which costs a little CPU of its own, so it is
# on only when PERIOD_MS is not 30, with TICK_RATE=1, or when TRACE_FILE names a file to
# keep it in). SHOT_DIR (the build's display-cpu folder) receives a screenshot of the main
# window after each window, and PROGRAM_BIN may point at another build's bin folder holding
# qmt_eval and the simulated board, to measure an older build against the same floor.
# Needs Xvfb, openbox, xdotool, xwininfo and ImageMagick's import:
#   apt-get install xvfb openbox xdotool x11-utils imagemagick
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
bin=$(cd "$build_dir/bin" && pwd)
program_bin=$(cd "${PROGRAM_BIN:-$bin}" && pwd)
seconds=${SECONDS_PER_RUN:-60}
period=${PERIOD_MS:-30}
shots=${SHOT_DIR:-$build_dir/display-cpu}
mkdir -p "$shots"
count_ticks=${TICK_RATE:-0}
[ "$period" != 30 ] && count_ticks=1
[ -n "${TRACE_FILE:-}" ] && count_ticks=1

for tool in Xvfb openbox xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install xvfb openbox xdotool x11-utils imagemagick)" >&2; exit 1; }
done
for exe in "$program_bin/qmt_eval" "$bin/qmt_idle_timer"; do
  [ -x "$exe" ] || { echo "missing $exe: build first (scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# The window's id once one with this exact title is mapped.
window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  import -window root "$shots/no_window.png" || true
  echo "no window \"$1\" (the screen is in $shots/no_window.png)" >&2
  exit 1
}
# A left click at x, y in the window's client area.
click() {
  local info ax ay
  info=$(xwininfo -id "$1")
  ax=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  ay=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  xdotool mousemove $((ax + $2)) $((ay + $3))
  sleep 0.3
  xdotool click 1
  sleep "${4:-0.7}"
}

# CPU nanoseconds of every thread of the process, from the scheduler's own accounting.
cpu_ns() {
  local total=0 run _
  for f in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$f" || continue
    total=$((total + run))
  done
  echo "$total"
}

"$bin/qmt_idle_timer" 30 >"$work/idle.log" 2>&1 &
idle_pid=$!
pids+=($idle_pid)
trace=${TRACE_FILE:-$work/trace.txt}
[ -n "${TRACE_FILE:-}" ] && : >"$trace"
if [ "$count_ticks" = 1 ]; then
  QMT_SIM_TRACE=$trace "$program_bin/qmt_eval" >"$work/program.log" 2>&1 &
else
  "$program_bin/qmt_eval" >"$work/program.log" 2>&1 &
fi
program_pid=$!
pids+=($program_pid)

# The wizard: Next, Next (the USB search), Finish.
wizard=$(window "QMT4471/72 Search Wizard")
sleep 1.5  # placed by the window manager and drawn
click "$wizard" 321 337
click "$wizard" 321 337 3
click "$wizard" 420 337 2
main=$(window "QMT4472 Evaluation Software")
sleep 1
xdotool windowmove "$main" 0 0
sleep 1
click "$main" 241 21        # the Visual Display tab
click "$main" 249 303       # Easy Setup

options() {  # opens Options, runs the given clicks, then OK
  click "$main" 249 330
  local dialog
  dialog=$(window "Options")
  sleep 1
  "$@" "$dialog"
  click "$dialog" 362 288 1
}
set_period() {
  click "$1" 236 235 0.2
  xdotool key ctrl+a
  xdotool type "$period"
}
full_screen_graph() { click "$1" 336 147 0.3; }
[ "$period" != 30 ] && options set_period

measure() {  # prints one line: label, both shares, the ratio and the tick rate
  local label=$1 t0 p0 i0 t1 p1 i1 n0=0 n1=0
  sleep 3
  [ "$count_ticks" = 1 ] && n0=$(grep -c "index=0x4E " "$trace" || true)
  t0=$(date +%s%N); p0=$(cpu_ns "$program_pid"); i0=$(cpu_ns "$idle_pid")
  sleep "$seconds"
  t1=$(date +%s%N); p1=$(cpu_ns "$program_pid"); i1=$(cpu_ns "$idle_pid")
  [ "$count_ticks" = 1 ] && n1=$(grep -c "index=0x4E " "$trace" || true)
  awk -v l="$label" -v w=$((t1 - t0)) -v p=$((p1 - p0)) -v i=$((i1 - i0)) -v n=$((n1 - n0)) \
      -v c="$count_ticks" -v per="$period" 'BEGIN {
    pp = 100 * p / w; ip = 100 * i / w
    printf "%-34s program %6.3f %% of a core, empty Qt program %6.3f %%, ratio %5.2f", l, pp, ip, (ip > 0 ? pp / ip : 0)
    # THERM% is read once in every six monitoring ticks.
    if (c == 1) printf ", %.0f ticks/s (period %d ms)", 6 * n / (w / 1e9), per
    printf "\n" }'
}

echo "period ${period} ms, ${seconds} s per window, display $DISPLAY"
measure "Visual Display tab:"
import -window "$main" "$shots/visual_display.png"
options full_screen_graph
window "Graphing" >/dev/null
measure "with the large graph window:"
import -window "$main" "$shots/visual_display_with_large_graph.png"
import -window root "$shots/desktop_with_large_graph.png"
echo "screenshots in $shots"
