#!/usr/bin/env bash
# Runs the libFuzzer harnesses (fuzz/, the fuzz preset) for a while each.
#
#   scripts/fuzz.sh [--ci] [--seconds N] [--module-seconds N] [--runs N] [--jobs N] [--no-build] [HARNESS...]
#
# HARNESS: module panel scenario cli bmp pe play catalogue (default: all). --ci is the CI
# budget: the module 60 s, each reader 20 s, two at a time (about a minute and a
# half on two cores). Without it each runs 600 s. --runs: stop each
# after N executions if that comes first. --jobs: how many run at once
# (default 2; the machine is shared).
#
# Inputs: the harness's working corpus (build/fuzz/corpus/NAME, kept between
# runs), its regression inputs (fuzz/corpus/NAME, committed) and seeds from the
# project itself (build/fuzz/seeds/NAME: the panels, the scenarios, the build's
# pictures, small modules made from WEX.gau's headers and pictures).
#
# A finding stops that harness: its input is saved under build/fuzz/findings/NAME/
# and the run fails. Once fixed, the input goes into fuzz/corpus/NAME/, where
# the fuzz preset's tests replay it for good. Logs: build/logs/fuzz-NAME.log.
# Ends with one line per harness (executions, module calls) and "fuzz: N passed,
# N failed".
set -uo pipefail
cd "$(dirname "$0")/.."

all=(module panel scenario cli bmp pe play catalogue)
seconds=600
module_seconds=""
jobs=2
runs=-1
build=1
harnesses=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) seconds=20; module_seconds=60 ;;
    --seconds) seconds=$2; shift ;;
    --module-seconds) module_seconds=$2; shift ;;
    --runs) runs=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    --no-build) build=0 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "fuzz: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) harnesses+=("$1") ;;
  esac
  shift
done
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")
[ -z "$module_seconds" ] && module_seconds=$seconds
for h in "${harnesses[@]}"; do
  [[ " ${all[*]} " == *" $h "* ]] || { echo "fuzz: no harness \"$h\" (they are: ${all[*]})" >&2; exit 2; }
done

logs=${WEX_FUZZ_LOGS:-build/logs}
bin=${WEX_FUZZ_BIN:-build/fuzz/fuzz}
mkdir -p "$logs"

if [ "$build" -eq 1 ]; then
  echo "== fuzz: configure and build"
  if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"; } >"$logs/fuzz-build.log" 2>&1; then
    tail -n 40 "$logs/fuzz-build.log"
    echo "fuzz: the build failed (log: $logs/fuzz-build.log)"
    echo "fuzz: 0 passed, 1 failed"
    exit 1
  fi
fi

# [SECTION] Seeds from the project ------------------------------------------------------
seeds=build/fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{module,panel,scenario,cli,bmp,pe,play,catalogue}
i=0
for f in panels/*/*.cfg; do cp "$f" "$seeds/panel/$(basename "$(dirname "$f")")-$i.cfg"; i=$((i + 1)); done
for f in panels/*/*.toml; do cp "$f" "$seeds/scenario/"; done
# play: each panel with a short scenario, a NUL between them.
i=0
for f in panels/*/*.cfg; do
  { cat "$f"; printf '\0[[event]]\ntime = 0\nramp = { airspeed = 140, altitude = 3000 }\nover = 2\n\x03'; } >"$seeds/play/panel-$i"
  i=$((i + 1))
done
# Small pictures only: a seed of a megabyte makes every mutation slow.
find build/fuzz/art -name '*.bmp' -size -16k -exec cp {} "$seeds/bmp/" \;
# The command's values, one per parser (first byte: 0 number, 1 setting, 2 point).
n=0
for v in $'\x00120' $'\x000x1050' $'\x00-0.5' $'\x01airspeed=120' $'\x0161=5000' \
         $'\x01nav1_standby_frequency=110.50' $'\x01nav2_active_frequency=0x1050' $'\x0210,20' $'\x02-1.5,1e3'; do
  printf '%s' "$v" >"$seeds/cli/value_$n"
  n=$((n + 1))
done
gau=build/win32/WEX.gau
if [ ! -f "$gau" ]; then
  echo "== fuzz: no $gau yet; building the win32 preset for the module seeds"
  { cmake --preset win32 && cmake --build --preset win32 -j 2; } >"$logs/fuzz-win32-build.log" 2>&1 ||
    echo "fuzz: could not build $gau (log: $logs/fuzz-win32-build.log); the PE harness starts from its committed inputs only"
fi
[ -f "$gau" ] && "$bin/wex_fuzz_pe_seeds" "$seeds/pe" "$gau" build/fuzz/art >/dev/null

# [SECTION] Runs ---------------------------------------------------------------------------
run_one() {
  local h=$1 s=$2
  local dict=() work=build/fuzz/corpus/$h findings=build/fuzz/findings/$h
  mkdir -p "$work" "$findings" "fuzz/corpus/$h"
  # play and the catalogue are bounded in memory as well (the others by -rss_limit_mb alone).
  local memory=(-rss_limit_mb=3072)
  case $h in
    play) dict=(-dict=fuzz/dict/scenario.dict); memory=(-rss_limit_mb=1024 -malloc_limit_mb=512) ;;
    catalogue) memory=(-rss_limit_mb=1024 -malloc_limit_mb=256) ;;
    panel) dict=(-dict=fuzz/dict/panel.dict) ;;
    scenario) dict=(-dict=fuzz/dict/scenario.dict) ;;
    cli) dict=(-dict=fuzz/dict/cli.dict) ;;
  esac
  "$bin/wex_fuzz_$h" -max_total_time="$s" -runs="$runs" -print_final_stats=1 -timeout=20 "${memory[@]}" \
    -artifact_prefix="$findings/" "${dict[@]}" "$work" "fuzz/corpus/$h" "$seeds/$h" \
    </dev/null >"$logs/fuzz-$h.log" 2>&1
}

started=$(date +%s)
declare -A pid_of
for h in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  s=$seconds
  [ "$h" = module ] && s=$module_seconds
  echo "== fuzz: $h for $s s"
  run_one "$h" "$s" &
  pid_of[$h]=$!
done

passed=0
failed=0
for h in "${harnesses[@]}"; do
  wait "${pid_of[$h]}"
  rc=$?
  log=$logs/fuzz-$h.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  calls=$(sed -n 's/^wex module fuzz: \([0-9]*\) module calls.*/\1/p' "$log" | tail -n 1)
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)
  line="$h: ${execs:-?} executions, peak ${peak:-?} MB"
  [ -n "$calls" ] && line="$line, $calls module calls"
  if [ "$rc" -eq 0 ]; then
    passed=$((passed + 1))
    echo "   $line"
  else
    failed=$((failed + 1))
    echo "   $line: FINDING (exit $rc)"
    grep -E 'ERROR: |runtime error|wex module fuzz: a |Test unit written|SUMMARY' "$log" | head -n 8 | sed 's/^/     /'
    echo "     log: $log; once fixed, copy the saved input into fuzz/corpus/$h/"
  fi
done
echo "fuzz: ran $(( $(date +%s) - started )) s; $passed passed, $failed failed"
[ "$failed" -eq 0 ]
