#!/usr/bin/env bash
# The live window's CPU on a virtual display: the demo panel under the demo
# flight, playing and then paused (Space), as a share of one core over a fixed
# span. Needs Xvfb and xdotool (scripts/install-deps.sh) and a native build.
#
#   bash scripts/window-cpu.sh [SECONDS [VIEW OPTIONS...]]   (default 10 s each)
#
# VIEW OPTIONS replace the demo panel and flight, for example
# `bash scripts/window-cpu.sh 10 --panel panels/flight/panel.cfg` for a panel
# at rest under the simulator's running clock (no scenario).
# Environment passes through, so SDL_RENDER_DRIVER=opengl measures the GL
# renderer, and WEXPANEL=PATH measures another build's wexpanel. Prints
# "playing N.N %" and "paused N.N %" and the window's "view:" line.
set -euo pipefail
cd "$(dirname "$0")/.."
span=${1:-10}
shift || true
view_options=("$@")
[ ${#view_options[@]} -gt 0 ] || view_options=(--panel panels/demo/panel.cfg --scenario panels/demo/flight.toml)
wexpanel=${WEXPANEL:-build/native/host/wexpanel}  # another build's, to compare
[ -x "$wexpanel" ] || { echo "window-cpu: build the native preset first ($wexpanel is missing)" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window-cpu: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
view_pid=""
cleanup() {
  [ -n "$view_pid" ] && kill "$view_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "window-cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

"$wexpanel" view "${view_options[@]}" >"$work/out" 2>&1 &
view_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$view_pid" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "window-cpu: the window did not appear" >&2; cat "$work/out" >&2; exit 1; }
sleep 3  # past the first frames and the pictures made once

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$view_pid/stat"; }
share() {
  local a b
  a=$(cpu); sleep "$span"; b=$(cpu)
  awk -v a="$a" -v b="$b" -v t="$ticks" -v s="$span" 'BEGIN { printf "%.1f %%\n", 100 * (b - a) / t / s }'
}
echo "playing $(share)"
xdotool key --window "$window" space
sleep 1
echo "paused $(share)"
grep -m 1 "^view:" "$work/out" || true
