#!/usr/bin/env bash
# Builds every preset and runs every test: the native suite, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the real WEX.gau under Wine.
# Ends with one summary line: "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || { echo "wex: could not install the build packages" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
passed=0
failed=0
status=0

run_preset() {
  local preset=$1
  echo "== $preset: configure and build"
  if ! cmake --preset "$preset" >"build-$preset.log" 2>&1 || ! cmake --build --preset "$preset" -j "$jobs" >>"build-$preset.log" 2>&1; then
    tail -n 60 "build-$preset.log"
    echo "wex: the $preset build failed (full log: build-$preset.log)"
    status=1
    return
  fi
  echo "== $preset: tests"
  local out
  out=$(ctest --preset "$preset" -j "$jobs" 2>&1)
  local rc=$?
  echo "$out" | grep -E -v '^\s*$' | tail -n 200
  local total bad
  total=$(echo "$out" | sed -n -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\2/p' | tail -n 1)
  bad=$(echo "$out" | sed -n -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\1/p' | tail -n 1)
  if [ -z "$total" ]; then
    echo "wex: $preset ran no test"
    status=1
    return
  fi
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$rc" -eq 0 ] || status=1
}

mkdir -p build
run_preset native
run_preset sanitize
run_preset win32

echo
echo "$passed passed, $failed failed"
exit $status
