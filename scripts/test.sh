#!/usr/bin/env bash
# Checks that every source is formatted (scripts/format.sh --check), then
# builds every preset and runs every test: the native suite, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (with the monkey, view_monkey:
# the live window under Xvfb driven by random input, scripts/monkey.sh --ci,
# about a minute and a half on two cores), the real WEX.gau under Wine,
# and the fuzzing harnesses (the fuzz preset: their regression inputs as tests,
# then a bounded fuzzing run of each, scripts/fuzz.sh --ci, one pass or failure
# per harness). The Windows tests, which mostly wait on Wine, run while the fuzz
# preset builds. Ends with one summary line: "N passed, N failed". Exits
# non-zero when anything failed, including a build, a missing tool or a preset
# that ran no test.
#
# Logs: build/logs/format.log, build/logs/<preset>-build.log,
# build/logs/<preset>-tests.log and build/logs/fuzz-<harness>.log.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || { echo "wex: could not install the build packages" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
passed=0
failed=0
skipped=0
status=0
logs=build/logs
mkdir -p "$logs"

# Wine runs the Windows half of the suite; without it that half would not run,
# which must fail the run rather than pass it quietly.
for tool in wine wineboot i686-w64-mingw32-g++-posix i686-w64-mingw32-objdump; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "wex: $tool is missing after install-deps; the Windows tests cannot run" >&2
    status=1
    failed=$((failed + 1))
  fi
done
# The same for the live window's tests, which drive it on a virtual display.
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "wex: $tool is missing after install-deps; the window's tests cannot run" >&2
    status=1
    failed=$((failed + 1))
  fi
done

elapsed() { echo "$(( $(date +%s) - $1 )) s"; }

# The sources as .clang-format lays them out: clang-format --dry-run -Werror
# over every one (scripts/format.sh --check); a file that is not is a failure
# naming it. Seconds, so it runs first.
echo "== format: every source as .clang-format lays it out"
if bash scripts/format.sh --check >"$logs/format.log" 2>&1; then
  cat "$logs/format.log"
  passed=$((passed + 1))
else
  head -n 60 "$logs/format.log"
  echo "wex: sources are not formatted (run bash scripts/format.sh; log: $logs/format.log); counted as one failure"
  status=1
  failed=$((failed + 1))
fi

# Configures and builds a preset (further arguments go to its configure); sets
# built to 1 when it built.
build_preset() {
  local preset=$1
  shift
  local started
  started=$(date +%s)
  echo "== $preset: configure and build"
  built=0
  if ! { cmake --preset "$preset" "$@" && cmake --build --preset "$preset" -j "$jobs"; } >"$logs/$preset-build.log" 2>&1; then
    tail -n 60 "$logs/$preset-build.log"
    echo "wex: the $preset build failed (full log: $logs/$preset-build.log); counted as one failure"
    status=1
    failed=$((failed + 1))
    return
  fi
  built=1
  echo "   built in $(elapsed "$started")"
}

# Runs a preset's tests; the log, then "<ctest exit> <seconds>" in
# $logs/<preset>-tests.rc. To files, not a pipe: a Wine server that outlives the
# tests would hold a pipe open until it exits.
run_tests() {
  local preset=$1
  local started
  started=$(date +%s)
  rm -f "$logs/$preset-tests.rc"
  ctest --preset "$preset" -j "$jobs" </dev/null >"$logs/$preset-tests.log" 2>&1
  echo "$? $(( $(date +%s) - started ))" >"$logs/$preset-tests.rc"
}

# Shows and counts what run_tests left.
count_tests() {
  local preset=$1
  local rc seconds
  read -r rc seconds <"$logs/$preset-tests.rc" 2>/dev/null || { rc=1; seconds="?"; }
  # Passing tests are one line each in the log; show failures with their output.
  if [ "$rc" -eq 0 ]; then
    grep -E 'tests passed|Total Test time' "$logs/$preset-tests.log"
  else
    grep -E -v '^\s*$|^ +Start +[0-9]+: |Test +#[0-9]+: .* Passed ' "$logs/$preset-tests.log" | tail -n 300
  fi
  local summary total bad
  summary=$(sed -n -E 's/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$logs/$preset-tests.log" | tail -n 1)
  if [ -z "$summary" ]; then
    echo "wex: $preset ran no test (ctest exit $rc; log: $logs/$preset-tests.log)"
    status=1
    failed=$((failed + 1))
    return
  fi
  read -r bad total <<<"$summary"
  if [ "$total" -eq 0 ]; then
    echo "wex: $preset ran no test"
    status=1
    failed=$((failed + 1))
    return
  fi
  # ctest counts a skipped test as not failed; the summary names them apart.
  local skip
  skip=$(grep -c -E '^\s+[0-9]+ - .*\(Skipped\)\s*$' "$logs/$preset-tests.log")
  passed=$((passed + total - bad - skip))
  failed=$((failed + bad))
  skipped=$((skipped + skip))
  if [ "$rc" -ne 0 ]; then
    status=1
    # ctest failing with every test passed (say, a test that could not start)
    # still counts.
    [ "$bad" -gt 0 ] || failed=$((failed + 1))
  fi
  echo "   tests ran in $seconds s"
}

run_preset() {
  build_preset "$@"
  [ "$built" -eq 1 ] || return
  echo "== $1: tests"
  run_tests "$1"
  count_tests "$1"
}

# Line tables only in the debug information of the GCC presets
# (WEX_LINE_TABLES): the same code, file and line in every report, a third less
# compile time.
lines=(-DWEX_LINE_TABLES=ON)
run_preset native "${lines[@]}"
# The win32 and fuzz presets need the art only as files: they copy the native
# build's (the same bytes) rather than build and run the generator again.
if [ "$built" -eq 1 ] && [ -f build/native/art/WEX.rc ]; then
  art=(-DWEX_ART_FROM="$PWD/build/native/art")
else
  art=(-DWEX_ART_FROM=)
fi
run_preset sanitize "${lines[@]}"
# The Windows tests mostly wait on Wine (the thousand loads of WEX.gau use one
# core, and not all of it), so they run while the fuzz preset builds; the
# fuzzing run, whose budget is time, starts only once they are done.
build_preset win32 "${art[@]}"
win32_tests=
if [ "$built" -eq 1 ]; then
  echo "== win32: tests (under Wine, while the fuzz preset builds)"
  run_tests win32 &
  win32_tests=$!
fi
build_preset fuzz "${art[@]}"
fuzz_built=$built
if [ -n "$win32_tests" ]; then
  wait "$win32_tests"
  echo "== win32: tests"
  count_tests win32
fi
built=$fuzz_built
if [ "$built" -eq 1 ]; then
  echo "== fuzz: tests"
  run_tests fuzz
  count_tests fuzz
fi

# The fuzzing run: a couple of minutes on two cores, each harness a pass or a failure.
echo "== fuzz: bounded runs of every harness"
fuzz_log=$logs/fuzz-summary.log
if [ "$built" -eq 1 ]; then
  bash scripts/fuzz.sh --ci --no-build --jobs 2 >"$fuzz_log" 2>&1
  fuzz_rc=$?
else
  echo "fuzz: not run, the fuzz preset did not build" >"$fuzz_log"
  fuzz_rc=1
fi
grep -E '^   |^     |^fuzz: ' "$fuzz_log"
fuzz_passed=$(sed -n -E 's/.*; ([0-9]+) passed, ([0-9]+) failed$/\1/p' "$fuzz_log" | tail -n 1)
fuzz_failed=$(sed -n -E 's/.*; ([0-9]+) passed, ([0-9]+) failed$/\2/p' "$fuzz_log" | tail -n 1)
if [ -z "$fuzz_passed" ]; then
  echo "wex: the fuzzing run gave no result (log: $fuzz_log)"
  fuzz_passed=0
  fuzz_failed=1
fi
if [ "$fuzz_rc" -ne 0 ] && [ "$fuzz_failed" -eq 0 ]; then fuzz_failed=1; fi
passed=$((passed + fuzz_passed))
failed=$((failed + fuzz_failed))
[ "$fuzz_failed" -eq 0 ] || status=1

echo
echo "fuzzing: $fuzz_passed harnesses passed, $fuzz_failed failed (log: $fuzz_log)"
if [ "$skipped" -gt 0 ]; then
  echo "$passed passed, $failed failed, $skipped skipped"
else
  echo "$passed passed, $failed failed"
fi
exit $status
