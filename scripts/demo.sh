#!/usr/bin/env bash
# Builds everything (the Linux host and tools, and the Windows module), then
# renders the demo panel under the demo flight. Prints the picture's path and
# WEX.gau's path. With --view it builds the host alone and opens the demo panel
# live in a window (further arguments go to `wexpanel view`).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || { echo "wex: could not install the build packages" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
build() {
  local preset=$1
  echo "== $preset: configure and build" >&2
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; } >"build/demo-$preset.log" 2>&1; then
    tail -n 40 "build/demo-$preset.log" >&2
    echo "wex: the $preset build failed (full log: build/demo-$preset.log)" >&2
    exit 1
  fi
}
build native
# --view: the demo panel live in a window instead of a picture.
if [ "${1:-}" = "--view" ]; then
  shift
  exec build/native/host/wexpanel view --demo "$@"
fi
build win32

mkdir -p out
picture="$(pwd)/out/demo.png"
build/native/host/wexpanel demo -o "$picture" >/dev/null
echo "demo panel: $picture"
echo "WEX.gau:    $(pwd)/build/win32/WEX.gau"
