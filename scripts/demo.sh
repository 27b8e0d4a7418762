#!/usr/bin/env bash
# Builds everything (Linux host and tools, and the Windows module) and runs the demo.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native >/dev/null && cmake --build --preset native -j "$jobs" >/dev/null
cmake --preset win32 >/dev/null && cmake --build --preset win32 -j "$jobs" >/dev/null

if [ -x build/native/host/wexpanel ]; then
  mkdir -p out
  build/native/host/wexpanel demo -o out/demo.png
else
  build/native/tools/wexlist
fi
echo "WEX.gau: $(pwd)/build/win32/WEX.gau"
