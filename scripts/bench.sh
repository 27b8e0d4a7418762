#!/usr/bin/env bash
# Benchmarks of the host and the renderer on the demo panel. Not a test: it
# prints figures and ratios and judges nothing (CI only builds the benchmarks).
#
#   bash scripts/bench.sh            Google Benchmark timings, then `wexpanel play`
#                                    of the demo flight in frames per second
#   bash scripts/bench.sh --counts   instruction counts under callgrind: the table
#                                    of docs/performance.md with its ratios
#   bash scripts/bench.sh --play     only the play timings
#
# Timings move with the machine's load; instruction counts do not, so the
# ratios are taken from counts made in one run. Builds the native preset first.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-timings}
jobs=$(nproc 2>/dev/null || echo 2)
build_jobs=$(( jobs < 8 ? jobs : 8 ))

bash scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$build_jobs" --target wex_bench wexpanel >/dev/null

bench=build/native/bench/wex_bench
wexpanel=build/native/host/wexpanel

play() {
  local out frames start end
  out=$(mktemp -d)
  echo "== wexpanel play, the demo flight at scale 1 (10 frames a second), wall time"
  for j in 1 "$jobs"; do
    start=$(date +%s.%N)
    "$wexpanel" play --panel panels/demo/panel.cfg --scenario panels/demo/flight.toml \
      --frames "$out/jobs$j" --jobs "$j" 2>/dev/null >/dev/null
    end=$(date +%s.%N)
    frames=$(ls "$out/jobs$j" | wc -l)
    awk -v f="$frames" -v s="$start" -v e="$end" -v j="$j" \
      'BEGIN { printf "   --jobs %-3s %5d frames in %7.2f s: %7.1f frames per second\n", j, f, e - s, f / (e - s) }'
  done
  rm -rf "$out"
}

# The module alone, built for 32-bit x86 with the module's own sources and
# counted under callgrind: the 64-bit host is not the only word size that counts.
module32() {
  local dir=$1 objs=() sources=() f
  "$bench" --values >"$dir/values"
  mkdir -p "$dir/m32"
  sources=(module/linkage.cpp sim/services.cpp sim/convert.cpp sim/text.cpp sim/wsprintf.cpp gauges/*/*.cpp bench/module_count.cpp)
  for f in "${sources[@]}"; do objs+=("$dir/m32/$(echo "$f" | tr / _).o"); done
  # The win32 preset's flags for the module: Release, no exceptions or RTTI,
  # and no position-independent code (a DLL's code is not).
  for f in "${sources[@]}"; do echo "$f $dir/m32/$(echo "$f" | tr / _).o"; done |
    xargs -P "$build_jobs" -n 2 sh -c 'g++ -m32 -std=c++20 -O3 -DNDEBUG -fno-exceptions -fno-rtti -fno-pie -I. -c "$0" -o "$1"' &&
    g++ -m32 -no-pie -o "$dir/module_count" "${objs[@]}" || {
    echo "   not built: the 32-bit compiler is missing (g++-multilib, scripts/install-deps.sh)"; return; }
  valgrind --tool=callgrind --callgrind-out-file="$dir/m32.%p" "$dir/module_count" "$dir/values" >/dev/null 2>&1
  for f in "$dir"/m32.*.*; do
    desc=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
    total=$(sed -n 's/^summary: //p' "$f")
    [ -n "$desc" ] && echo "$desc $total"
  done | awk '{ printf "   %-28s %15.0f  (target <= 8000)\n", $1, $3 / $2 }'
}

counts() {
  command -v valgrind >/dev/null || { echo "wex: valgrind is missing (scripts/install-deps.sh)" >&2; exit 1; }
  local dir
  dir=$(mktemp -d)
  echo "== instruction counts (callgrind), per run of each case"
  valgrind --tool=callgrind --callgrind-out-file="$dir/cg.%p" "$bench" --counts >"$dir/stdout" 2>"$dir/stderr"
  # Each dump is named "<case> <runs>" and holds the instructions of those runs.
  for f in "$dir"/cg.*.*; do
    desc=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
    total=$(sed -n 's/^summary: //p' "$f")
    [ -n "$desc" ] && echo "$desc $total"
  done | awk '
    { per[$1] = $3 / $2; order[n++] = $1 }
    END {
      for (i = 0; i < n; i++) printf "   %-28s %15.0f\n", order[i], per[order[i]]
      host = per["host_update"] - per["module_update"]
      print ""
      printf "   host runtime per update (host_update - module_update): %.0f instructions\n", host
      printf "   host runtime / module:               %6.2f  (target <= 3)\n", host / per["module_update"]
      printf "   module update of all gauges:         %6.0f  (target <= 8000)\n", per["module_update"]
      printf "   needles-only frame / full frame:     %6.1f %% (was <= 15 %%; full frames are now as cheap, see the targets in M)\n", 100 * per["render_needles_only"] / per["render_full"]
      printf "   one-shot render / plain Cairo faces: %6.2f  (target <= 1.3)\n", per["render_one_shot"] / per["faces_plain_cairo"]
      printf "   one-shot render:                     %6.1f M (target <= 650 M)\n", per["render_one_shot"] / 1e6
      printf "   edit drag frame / canvas made anew:  %6.1f %%\n", 100 * per["edit_drag_move"] / per["edit_drag_remake"]
      printf "   PNG encode, ours / zlib level 3:     %6.2f  (target <= 0.3 of the 276 M before)\n", per["png_encode"] / per["png_zlib_3"]
      printf "   PNG encode, a picture alone:         %6.1f M (target <= 40 M)\n", per["png_encode"] / 1e6
      printf "   play frame, drawn and written:       %6.1f M (target <= 40 M)\n", per["play_frame"] / 1e6
      printf "   full frame at 0.51:                  %6.1f M (target <= 300 M)\n", per["render_full_0.51"] / 1e6
      printf "   one tick of the live window:         %6.1f M (target <= 20 M)\n", per["window_tick"] / 1e6
      printf "   needles-only frame:                  %6.1f M at 1, %.1f M at 0.51 (target <= 40 M)\n", per["render_needles_only"] / 1e6, per["render_needles_only_0.51"] / 1e6
    }'
  echo ""
  echo "== the module's update in a 32-bit x86 build (g++ -m32), the same held values"
  module32 "$dir"
  echo ""
  echo "== PNG size of the demo panel by encoder setting"
  sed -n 's/^png /   /p' "$dir/stdout"
  rm -rf "$dir"
}

case "$mode" in
  --counts) counts ;;
  --play) play ;;
  timings)
    "$bench" --benchmark_min_time=0.5
    play
    ;;
  *) echo "usage: bash scripts/bench.sh [--counts | --play]" >&2; exit 2 ;;
esac
