#!/usr/bin/env bash
# The monkey: random input for the live window. Each run starts Xvfb on a
# display of its own, writes a random panel (WEX gauges among other modules',
# several windows, virtual cockpit sections) and often a scenario, and drives
# `wexpanel view` (the sanitize build) with random clicks, drags, wheel turns
# and keys, restarts, reloads, saves, files changed on disk and closes, then
# ends it with Esc twice or a signal. A run fails on:
#   - any AddressSanitizer or UndefinedBehaviorSanitizer report;
#   - a death by a signal the monkey did not send, or an exit it did not ask for;
#   - a hang: no exit within a bound after a close (the window is killed);
#   - a leftover temporary file (`.wex*`) or staging folder beside the panel,
#     the recordings or the pictures;
#   - a saved panel, recovery file or recording that no longer reads.
# The recovery file beside the panel (panel.cfg.recovery) is an expected
# output of a signal during unsaved edits, not a leftover; it must read as a
# panel.
#
# Usage:
#   scripts/monkey.sh --seed N            one run, the one a failure printed
#   scripts/monkey.sh --runs N [--jobs J] N runs from fresh seeds
#   scripts/monkey.sh --ci                the fixed seeds and a few fresh ones
# Options: --wexpanel PATH (default build/sanitize/host/wexpanel),
#   --actions N (inputs per run), --keep (keep each run's folder),
#   --out DIR (where runs are kept; default a new folder in /tmp).
# The last line is "monkey: N runs, N failed"; exits 1 when any failed.
# A seed gives the same panel, scenario and inputs every time; the window's
# timing is the machine's, so a replay is the same inputs, not the same
# interleaving.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# Seeds CI always runs. 1 and 2 found both crashes of a grown gauge's kept
# face and of the editor's catalogue on a freed host, before their fix;
# 248532624 found the inspector's stale gauge after a removal (an uncaught
# std::out_of_range); the others were the most varied of the first long run
# (restarts with recovery offers, removed panels, outside changes kept and
# taken, recordings, undo and redo).
ci_seeds=(1 2 248532624 117268662 884926235 994131415 964409688)
ci_fresh=2

seeds=()
runs=0
jobs=1
ci=0
keep=0
actions=
wexpanel=$root/build/sanitize/host/wexpanel
out=

usage() { sed -n '2,/^set -uo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --seed) seeds+=("$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --ci) ci=1; shift ;;
    --keep) keep=1; shift ;;
    --actions) actions=$2; shift 2 ;;
    --wexpanel) wexpanel=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) usage ;;
    *) echo "monkey: unknown argument $1" >&2; usage ;;
  esac
done

for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null 2>&1 || { echo "monkey: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$wexpanel" ] || { echo "monkey: no wexpanel at $wexpanel (build the sanitize preset first)" >&2; exit 1; }
wexpanel=$(cd "$(dirname "$wexpanel")" && pwd)/$(basename "$wexpanel")

fresh_seed() { echo $(( $(od -An -N4 -tu4 /dev/urandom) % 1000000000 )); }
if [ "$ci" -eq 1 ]; then
  seeds+=("${ci_seeds[@]}")
  for _ in $(seq "$ci_fresh"); do seeds+=("$(fresh_seed)"); done
  [ "$jobs" -gt 1 ] || jobs=2
fi
for _ in $(seq "$runs"); do seeds+=("$(fresh_seed)"); done
[ ${#seeds[@]} -gt 0 ] || { echo "monkey: give --seed N, --runs N or --ci" >&2; exit 2; }

[ -n "$out" ] || out=$(mktemp -d /tmp/wexmonkey.XXXXXX)
mkdir -p "$out"

# The forty gauges, by the workbench's own list.
mapfile -t wex_gauges < <(ASAN_OPTIONS=detect_leaks=0 "$wexpanel" list 2>/dev/null | awk 'NR > 1 && $1 != "" { print $1 }')
[ ${#wex_gauges[@]} -gt 0 ] || { echo "monkey: wexpanel list gave no gauges" >&2; exit 1; }
other_gauges=("Cessna!Clock" "Cessna172!Fuel_Quantity" "fs9gps!gps_500" "Other!Thing" "Bendix_King_Radio!Bendix-King Radio Nav-Comm 1")
# Parameters after the height, as other modules' lines carry them.
other_params=("" "" ", LEFT,RIGHT" ", GPS_MAIN" ", 1")
# Key events the gauges send (by number), and tokens with values that read.
key_events=(0x10168 0x10169 0x1007e 0x10157 0x1015b 0x1015c 0x10035 0x1003b 0x10043 0x10391 0x10394)
set_tokens=("airspeed = 120" "heading = 90" "altitude = 2500" "vertical_speed = 10" 'nav1_standby_frequency = "110.50"'
            'time_of_day = "10:30"' "airspeed_bug = 140" "flap_lever = 8192" "engine_switch = 1")
ramp_tokens=("altitude = 8000" "airspeed = 200" "heading = 270" "vertical_speed = -20")

# Keys as xdotool names them: the window's own, and a few it does not know
# (typed into whatever field has the keyboard).
keys=(r F5 Delete BackSpace ctrl+z ctrl+y ctrl+shift+z ctrl+s Tab e g i Left Right Up Down shift+Left shift+Down
      space period 1 0 o b k t s shift+s F1 question Return x a 5 minus)

# [SECTION] One run ---------------------------------------------------------------------

# R: a random number below $1 (no command substitution: RANDOM must stay the seed's).
rnd() { R=$(( RANDOM % $1 )); }
pick() { local -n from=$1; rnd ${#from[@]}; P=${from[$R]}; }

# Writes a random panel to $1; fills `windows` (the --window choices).
gen_panel() {
  local file=$1 nl=$'\n' text="" w h i n g
  rnd 3; [ "$R" -eq 0 ] && nl=$'\r\n'
  windows=()
  rnd 3; local nwin=$((R + 1))
  text+="// a panel the monkey made${nl}"
  rnd 2
  if [ "$R" -eq 0 ]; then
    text+="[Window Titles]${nl}"
    for ((i = 0; i < nwin; i++)); do text+="Window0$i=Window $i${nl}"; done
  fi
  for ((i = 0; i < nwin; i++)); do
    rnd 1100; w=$((R + 200)); rnd 800; h=$((R + 150))
    text+="${nl}[Window0$i]${nl}size_mm=$w,$h${nl}"
    rnd 2; [ "$R" -eq 0 ] && text+="background_color=$((RANDOM % 256)),$((RANDOM % 256)),$((RANDOM % 256))${nl}"
    rnd 4; [ "$R" -eq 0 ] && text+="file=missing.bmp${nl}"
    rnd 3; [ "$R" -eq 0 ] && text+="ident=PANEL_$i${nl}"
    rnd 4; [ "$R" -eq 0 ] && text+="visible=0${nl}position=$((RANDOM % 9))${nl}"
    windows+=("$i")
    rnd 8; n=$R
    for ((g = 0; g < n; g++)); do
      gauge_numbers "$g" "$w" "$h"
      text+="$GL${nl}"
    done
  done
  rnd 2
  if [ "$R" -eq 0 ]; then
    rnd 700; w=$((R + 256)); rnd 700; h=$((R + 256))
    text+="${nl}[Vcockpit01]${nl}size_mm=$w,$h${nl}pixel_size=$w,$h${nl}texture=\$VC01${nl}"
    rnd 5; n=$((R + 1))
    for ((g = 0; g < n; g++)); do
      gauge_numbers "$g" "$w" "$h"
      text+="$GL${nl}"
    done
    windows+=("VC01")
  fi
  rnd 2; [ "$R" -eq 0 ] && text+="${nl}[Views]${nl}VIEW_FORWARD_DIR=10.000, 0.000, 0.000${nl}"
  printf '%s' "$text" >"$file"
}

# One gauge line in GL: $1 its index, $2 x $3 the window's size.
gauge_numbers() {
  local g=$1 w=$2 h=$3 name params="" size="" x y gw gh comment=""
  rnd 10
  if [ "$R" -lt 7 ]; then pick wex_gauges; name="WEX!$P"
  else rnd ${#other_gauges[@]}; name=${other_gauges[$R]}; params=${other_params[$R]}; fi
  rnd $((w + 100)); x=$((R - 50)); rnd $((h + 100)); y=$((R - 50))
  rnd 4
  case $R in
    0) size="" ; params="" ;;
    1) rnd 500; gw=$((R + 20)); size=", $gw"; params="" ;;
    *) rnd 500; gw=$((R + 20)); rnd 500; gh=$((R + 20)); size=", $gw, $gh" ;;
  esac
  rnd 4
  case $R in 0) comment="   ; a note" ;; 1) comment=" // another" ;; esac
  printf -v GL 'gauge%02d=%s, %d, %d%s%s%s' "$g" "$name" "$x" "$y" "$size" "$params" "$comment"
}

# Writes a random scenario to $1.
gen_scenario() {
  local file=$1 text="" t=0 i n
  rnd 2; [ "$R" -eq 0 ] && text+="tick_rate = $((RANDOM % 30 + 1))"$'\n'
  rnd 3; [ "$R" -eq 0 ] && text+="end = $((RANDOM % 120 + 1))"$'\n'
  rnd 8; n=$((R + 1))
  for ((i = 0; i < n; i++)); do
    rnd 15; t=$((t + R))
    text+=$'\n[[event]]\n'"time = $t"$'\n'
    rnd 5
    case $R in
      0|1) pick set_tokens; text+="set = { $P }"$'\n' ;;
      2) pick ramp_tokens; text+="ramp = { $P }"$'\n'"over = $((RANDOM % 40 + 1))"$'\n' ;;
      3) # the airspeed knob (added to the panel when it has none)
         text+="click = { gauge = \"WEXAirspeed\", x = 87, y = 405, hold = $((t % 3)) }"$'\n'
         t=$((t + t % 3 + 1)) ;;
      4) pick key_events; text+="key = $P"$'\n' ;;
    esac
  done
  printf '%s' "$text" >"$file"
}

# Runs one seed in its folder $2; the verdict goes to $2/verdict.
one_run() {
  local seed=$1 dir=$2
  RANDOM=$seed
  mkdir -p "$dir/p" "$dir/shots" "$dir/cwd" "$dir/stage"
  local panel=$dir/p/panel.cfg scenario=$dir/p/flight.toml
  local failures=() display="" xvfb_pid="" view_pid="" win="" proc=0 asked="" n_actions
  windows=()
  gen_panel "$panel"
  cp "$panel" "$dir/last-written"
  local last_broken=0 have_scenario=0 scenario_broken=0 shown=""
  rnd 3; if [ "$R" -ne 0 ]; then gen_scenario "$scenario"; have_scenario=1; fi
  if [ -n "$actions" ]; then n_actions=$actions; else rnd 100; n_actions=$((R + 60)); fi

  fail() { failures+=("$*"); }

  # Xvfb on a display of its own: a number in use makes Xvfb stop at once on
  # its lock file, and the next is tried.
  local attempt number
  for ((attempt = 0; attempt < 30; attempt++)); do
    number=$(( 1000 + (seed * 7 + attempt * 131 + $$ * 3) % 3000 ))
    rm -f "$dir/xvfb.fd"
    Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/xvfb.fd" >/dev/null 2>&1 &
    xvfb_pid=$!
    local t
    for ((t = 0; t < 300; t++)); do
      [ -s "$dir/xvfb.fd" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$dir/xvfb.fd" ] && kill -0 "$xvfb_pid" 2>/dev/null; then display=":$number"; break; fi
    kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  if [ -z "$display" ]; then
    echo "error: Xvfb did not start" >"$dir/verdict"
    return
  fi
  export DISPLAY=$display
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_RENDER_DRIVER
  # Reports fatal and recognisable; leaks are not looked for here (SDL's and
  # Mesa's own allocations live to the exit).
  export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=0:exitcode=86:print_summary=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=87

  xdo() { timeout 10 xdotool "$@" >/dev/null 2>&1; }

  # Starts the window (process number $proc) with random options.
  start_view() {
    proc=$((proc + 1))
    # A panel removed or renamed away comes back before a new window opens on it.
    if [ ! -f "$panel" ]; then
      if [ -f "$dir/stage/renamed" ]; then mv "$dir/stage/renamed" "$panel"; else cp "$dir/last-written" "$panel"; fi
    fi
    local args=(view --panel "$panel" --shots "$dir/shots")
    rnd 4; [ "$R" -ne 0 ] && args+=(--edit)
    [ "$have_scenario" -eq 1 ] && { rnd 4; [ "$R" -ne 0 ] && args+=(--scenario "$scenario"); }
    shown=""
    rnd 4; [ "$R" -eq 0 ] && { pick windows; args+=(--window "$P"); if [ "$P" = VC01 ]; then shown=VCOCKPIT01; else shown=WINDOW0$P; fi; }
    rnd 3; [ "$R" -eq 0 ] && args+=(--record "$dir/p/rec-$proc.toml")
    rnd 3; [ "$R" -eq 0 ] && { rnd 3; args+=(--scale "0.$((R + 3))"); }
    rnd 5; [ "$R" -eq 0 ] && args+=(--poll)
    echo "$proc: wexpanel ${args[*]}" >>"$dir/commands"
    rm -f "$dir/rc-$proc"
    ( cd "$dir/cwd" && exec "$wexpanel" "${args[@]}" >"$dir/out-$proc" 2>"$dir/err-$proc" ) &
    view_pid=$!
    echo "$view_pid" >"$dir/pid-$proc"
    asked=""
    win=""
    palette_open=0
    local t
    for ((t = 0; t < 300; t++)); do
      if ! kill -0 "$view_pid" 2>/dev/null; then break; fi
      win=$(timeout 10 xdotool search --all --onlyvisible --pid "$view_pid" --name '^wexpanel view' 2>/dev/null | head -n 1)
      [ -n "$win" ] && break
      sleep 0.1
    done
    if [ -z "$win" ]; then
      ended || fail "process $proc: no window after 30 s"
      return
    fi
    xdo windowfocus --sync "$win"
  }

  # Whether the window's process has ended; notes its exit the first time.
  ended() {
    [ -z "$view_pid" ] && return 0
    kill -0 "$view_pid" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$view_pid/stat" 2>/dev/null)" != Z ] && return 1
    wait "$view_pid"
    local rc=$?
    echo "$rc" >"$dir/rc-$proc"
    judge_exit "$rc"
    view_pid=""
    return 0
  }

  # An exit is fine when it is 0 (Esc, the side panel's Quit, a dialog's
  # answer) or 128 + the signal the monkey sent.
  judge_exit() {
    local rc=$1
    case $asked in
      TERM) [ "$rc" -eq 143 ] && return ;;
      INT) [ "$rc" -eq 130 ] && return ;;
      HUP) [ "$rc" -eq 129 ] && return ;;
    esac
    [ "$rc" -eq 0 ] && return
    # A panel or scenario broken on disk when the window opened: it waits for
    # the file to be mended, and a close before then ends the run with 1 and
    # the file's mistake, with its line.
    if [ "$rc" -eq 1 ] && grep -q '(waiting for the file to be mended)' "$dir/out-$proc" &&
       tail -n 1 "$dir/err-$proc" | grep -q -E "^wexpanel: .*(panel\.cfg|flight\.toml)(:[0-9]+)?: "; then
      echo "process $proc: closed while its broken file waited to be mended" >>"$dir/notes"
      return
    fi
    # The report itself is told by check_outputs.
    if [ "$rc" -eq 86 ] || [ "$rc" -eq 87 ]; then grep -q 'Sanitizer' "$dir/err-$proc" || fail "process $proc: sanitizer exit $rc, no report"
    elif [ "$rc" -gt 128 ]; then fail "process $proc: died by signal $((rc - 128)) ($(kill -l $((rc - 128)) 2>/dev/null))"
    else fail "process $proc: exit $rc unasked ($(tail -n 1 "$dir/err-$proc" 2>/dev/null))"; fi
  }

  # Sends a signal and waits for the end; a window that does not end is hung.
  stop_with() {
    local sig=$1 t
    asked=$sig
    kill "-$sig" "$view_pid" 2>/dev/null
    for ((t = 0; t < 300; t++)); do ended && return; sleep 0.1; done
    fail "process $proc: hang, no exit 30 s after SIG$sig (its threads' stacks, where gdb is there: hang-$proc)"
    command -v gdb >/dev/null 2>&1 &&
      timeout 60 gdb -p "$view_pid" -batch -ex 'thread apply all bt' >"$dir/hang-$proc" 2>&1
    kill -ABRT "$view_pid" 2>/dev/null; sleep 2; kill -KILL "$view_pid" 2>/dev/null
    wait "$view_pid" 2>/dev/null; view_pid=""
  }

  # Esc twice: closes, discarding, whether or not the window asks.
  esc_twice() {
    local t
    asked=Esc
    xdo key Escape; sleep 0.2; ended && return
    xdo key Escape
    for ((t = 0; t < 100; t++)); do ended && return; sleep 0.1; done
    # A dialog that takes no Esc (a recovery offer): a signal then. Not a hang.
    echo "process $proc: Esc twice did not close it; SIGTERM" >>"$dir/notes"
    stop_with TERM
  }

  # A point in the window ($1 x $2 its size), now and then outside it.
  geometry() {
    local g
    g=$(timeout 10 xdotool getwindowgeometry "$win" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    read -r W H <<<"${g:-800 600}"
  }
  point() { rnd $((W + 40)); X=$((R - 20)); rnd $((H + 40)); Y=$((R - 20)); }

  # A point on one of the shown window's gauges, in window pixels: its middle
  # ($1 mid) or near its lower right corner ($1 corner), from the panel's
  # lines and the geometry the window's first line gave. Falls back to point.
  aim() {
    local where=$1 section=${shown:-} lines
    mapfile -t lines < <(awk -v want="$section" '
      { sub(/\r$/, "") }
      /^\[/ { s = toupper($0); gsub(/[\[\]]/, "", s); if (first == "" && s ~ /^WINDOW[0-9]/) first = s; cur = s; next }
      /^gauge[0-9]+=/ { n = split(substr($0, index($0, "=") + 1), f, ","); w = (n >= 4) ? f[4] + 0 : 200; h = (n >= 5) ? f[5] + 0 : w;
                        print cur, f[2] + 0, f[3] + 0, w, h, first }' "$panel" 2>/dev/null |
      awk -v want="$section" '{ target = (want == "") ? $6 : want; if ($1 == target) print $2, $3, $4, $5 }')
    local geo
    geo=$(sed -n 's/.*, panel [0-9]*x[0-9]* at \(-\{0,1\}[0-9.]*\),\(-\{0,1\}[0-9.]*\) scale \([0-9.e+-]*\),.*/\1 \2 \3/p' "$dir/out-$proc" 2>/dev/null | head -n 1)
    if [ ${#lines[@]} -eq 0 ] || [ -z "$geo" ]; then point; return; fi
    rnd ${#lines[@]}
    read -r X Y <<<"$(echo "${lines[$R]} $geo $where" | awk '{ s = $7; if ($8 == "corner") { px = $1 + $3 - 3; py = $2 + $4 - 3 } else { px = $1 + $3 / 2; py = $2 + $4 / 2 }
                                                     printf "%d %d\n", $5 + px * s, $6 + py * s }')"
  }

  # Writes $1 to a file in the panel's folder as an editor saves: aside, then renamed.
  put() {
    local target=$1 from=$2
    cp "$from" "$dir/stage/put"
    mv -f "$dir/stage/put" "$target"
  }

  disk_change() {
    rnd 7
    case $R in
      0|1) # the panel rewritten: a gauge line moved, added or dropped
        [ -f "$panel" ] || cp "$dir/last-written" "$panel"
        local lines; lines=$(grep -c '^gauge' "$panel")
        rnd 3
        # A new line takes a number no line of the file has (the window's own
        # additions included), below the reader's limit of 100.
        local next; next=$(sed -n -E 's/^gauge([0-9]+)=.*/\1/p' "$panel" | sort -n | tail -n 1)
        next=$(( 10#${next:-0} + 1 ))
        if { [ "$R" -eq 0 ] || [ "$next" -gt 99 ]; } && [ "$lines" -gt 0 ]; then
          rnd "$lines"; awk -v n=$((R + 1)) '/^gauge/ { if (++k == n) next } { print }' "$panel" >"$dir/stage/new"
        else
          gauge_numbers 50 600 400
          { grep -v WEXMonkeyBroken "$panel"; printf '%s\n' "${GL/gauge50/gauge$(printf %02d "$next")}"; } >"$dir/stage/new"
        fi
        put "$panel" "$dir/stage/new"; cp "$panel" "$dir/last-written"; last_broken=0 ;;
      2) # touched: the same bytes, a new time
        [ -f "$panel" ] && touch "$panel" ;;
      3) # broken: a gauge the module does not have
        [ -f "$panel" ] || cp "$dir/last-written" "$panel"
        { grep -v WEXMonkeyBroken "$panel"; printf 'gauge99=WEX!WEXMonkeyBroken, 0, 0\n'; } >"$dir/stage/new"
        put "$panel" "$dir/stage/new"; cp "$panel" "$dir/last-written"; last_broken=1 ;;
      4) # the panel removed, or renamed away (a later change or the end brings it back)
        [ -f "$panel" ] && { rnd 2; if [ "$R" -eq 0 ]; then rm -f "$panel"; else mv "$panel" "$dir/stage/renamed"; fi; } ;;
      5) # the scenario rewritten, now and then broken
        gen_scenario "$dir/stage/scn"
        scenario_broken=0
        rnd 4; [ "$R" -eq 0 ] && { printf '\n[[event]]\ntime = -1\nset = { no_such_token = 1 }\n' >>"$dir/stage/scn"; scenario_broken=1; }
        put "$scenario" "$dir/stage/scn"; have_scenario=1 ;;
      6) [ -f "$scenario" ] && touch "$scenario" ;;
    esac
  }

  # A drag with the left button from X,Y: a few steps, near or far; Shift
  # held at the end now and then (a free resize).
  drag() {
    local steps i
    xdo mousemove --window "$win" "$X" "$Y" mousedown 1
    rnd 5; steps=$((R + 1))
    for ((i = 0; i < steps; i++)); do
      rnd 4
      if [ "$R" -eq 0 ]; then point; else rnd 81; X=$((X + R - 40)); rnd 81; Y=$((Y + R - 40)); fi
      xdo mousemove --window "$win" "$X" "$Y"; sleep 0.03
    done
    rnd 4; [ "$R" -eq 0 ] && xdo keydown shift
    xdo mouseup 1; xdo keyup shift
  }

  # A gauge dragged from the palette onto the panel. The palette is a tree
  # node in the side panel's Edit section (edit mode only), at a fixed place
  # below the side panel's top when it is shown at its own width, one row
  # lower when the panel has several windows (their list comes first); opened
  # first when it is not yet (a click on an open one closes it).
  palette() {
    local x0=$((W - 460)) node=335 item
    [ ${#windows[@]} -gt 1 ] && node=358
    # In edit mode first, as its log says.
    if [ "$(grep -E '^(edit|view) mode$' "$dir/out-$proc" | tail -n 1)" != "edit mode" ]; then xdo key e; sleep 0.2; fi
    if [ "$palette_open" -eq 0 ]; then
      xdo mousemove --window "$win" $((x0 + 60)) "$node" click 1; sleep 0.2
      palette_open=1
    fi
    rnd 4; item=$((node + 17 + 17 * R))
    xdo mousemove --window "$win" $((x0 + 90)) "$item" mousedown 1
    sleep 0.1
    local i
    for ((i = 0; i < 3; i++)); do
      rnd $((x0 > 40 ? x0 : 40)); X=$R; rnd "$H"; Y=$R
      xdo mousemove --window "$win" "$X" "$Y"; sleep 0.05
    done
    xdo mouseup 1
    echo "palette: from $((x0 + 90)),$item to $X,$Y in ${W}x$H" >>"$dir/actions"
  }

  action() {
    geometry
    rnd 100
    local a=$R k
    if [ "$a" -lt 12 ]; then point; xdo mousemove --window "$win" "$X" "$Y" click 1
    elif [ "$a" -lt 20 ]; then aim mid; xdo mousemove --window "$win" "$X" "$Y" click 1
    elif [ "$a" -lt 28 ]; then point; drag
    elif [ "$a" -lt 36 ]; then aim mid; drag
    elif [ "$a" -lt 44 ]; then aim corner; drag
    elif [ "$a" -lt 46 ]; then point; xdo mousemove --window "$win" "$X" "$Y" click 3
    elif [ "$a" -lt 48 ]; then
      point; xdo mousemove --window "$win" "$X" "$Y" mousedown 2
      point; xdo mousemove --window "$win" "$X" "$Y" mouseup 2
    elif [ "$a" -lt 54 ]; then
      point; rnd 2; k=$((R + 4)); rnd 4
      xdo mousemove --window "$win" "$X" "$Y" click --repeat $((R + 1)) --delay 20 "$k"
    elif [ "$a" -lt 55 ]; then # held: a knob repeats
      aim mid; xdo mousemove --window "$win" "$X" "$Y" mousedown 1; sleep 0.$((RANDOM % 9 + 1)); xdo mouseup 1
    elif [ "$a" -lt 84 ]; then pick keys; xdo key "$P"
    elif [ "$a" -lt 87 ]; then palette
    elif [ "$a" -lt 95 ]; then disk_change
    elif [ "$a" -lt 96 ]; then xdo key Escape
    elif [ "$a" -lt 97 ]; then esc_twice
    elif [ "$a" -lt 98 ]; then # a restart of the window itself, on the same panel
      stop_with TERM
    else
      rnd 3; case $R in 0) stop_with TERM ;; 1) stop_with INT ;; 2) stop_with HUP ;; esac
    fi
  }

  start_view
  local i
  for ((i = 0; i < n_actions; i++)); do
    if ended; then start_view; [ -n "$view_pid" ] || break; continue; fi
    [ -n "$win" ] || break
    action
    rnd 10
    if [ "$R" -eq 0 ]; then sleep 0.$((RANDOM % 9 + 1)); else sleep 0.05; fi
    # The window was closed by the inputs themselves (Esc, Quit, a dialog): open it again.
  done
  # The end: Esc twice, or a signal (the recovery file its answer to unsaved edits).
  if ! ended; then
    rnd 4
    case $R in 0) esc_twice ;; 1) stop_with INT ;; 2) stop_with HUP ;; *) stop_with TERM ;; esac
  fi
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null

  check_outputs
  if [ ${#failures[@]} -eq 0 ]; then echo "ok: $proc windows, $n_actions inputs" >"$dir/verdict"
  else printf 'FAIL: %s\n' "${failures[@]}" >"$dir/verdict"; fi
}

# The first frames of a report that are the workbench's own, one line.
top_frames() {
  grep -E '^ +#[0-9]+ ' "$1" | grep -v -E 'libsanitizer|/usr/include/|libc\.so|libstdc' | head -n 5 |
    sed -E 's/^ +#([0-9]+) 0x[0-9a-f]+ in /#\1 /; s/\(([^()]|\([^()]*\))*\)//g' | tr '\n' '|' | cut -c1-500
}

# What the runs left, judged. Uses `failures`, `dir`, `panel`, `proc`.
check_outputs() {
  local p f
  for ((p = 1; p <= proc; p++)); do
    f=$dir/err-$p
    [ -f "$f" ] || continue
    if grep -q -E 'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer|AddressSanitizer:DEADLYSIGNAL' "$f"; then
      fail "process $p: sanitizer report: $(grep -m 1 -E 'ERROR: |runtime error:' "$f" | cut -c1-200); top frames: $(top_frames "$f")"
    fi
  done
  local left
  left=$(find "$dir/p" "$dir/shots" "$dir/cwd" -name '.wex*' 2>/dev/null)
  [ -n "$left" ] && fail "leftover: $(echo "$left" | tr '\n' ' ')"
  for ((p = 1; p <= proc; p++)); do
    left=$(find /tmp -maxdepth 1 -name "wexpanel-$(cat "$dir/pid-$p" 2>/dev/null || echo none)-*" 2>/dev/null)
    [ -n "$left" ] && fail "kept in the temporary folder: $left"
  done
  [ -f "$panel" ] || { [ -f "$dir/stage/renamed" ] && mv "$dir/stage/renamed" "$panel"; }
  # A saved panel, and a recovery file, must read. The monkey's own broken
  # line is taken out first (a save over an outside change keeps it).
  for f in "$panel" "$panel.recovery"; do
    [ -f "$f" ] || continue
    if [ "$f" = "$panel" ] && cmp -s "$f" "$dir/last-written" && [ "$last_broken" -eq 1 ]; then continue; fi
    grep -v WEXMonkeyBroken "$f" >"$dir/p/reread.cfg"
    if ! ASAN_OPTIONS=detect_leaks=0 timeout 120 "$wexpanel" render --panel "$dir/p/reread.cfg" -o "$dir/reread.png" >"$dir/reread.out" 2>&1; then
      fail "$(basename "$f") does not read: $(grep -m 1 -E 'wexpanel: |ERROR' "$dir/reread.out" | cut -c1-200)"
      cp "$dir/p/reread.cfg" "$dir/unreadable-$(basename "$f")"
    fi
    rm -f "$dir/p/reread.cfg"
  done
  # Recordings: each must load as a scenario.
  mkdir -p "$dir/check"
  printf '[Window00]\nsize_mm=100,100\n' >"$dir/check/panel.cfg"
  for f in "$dir"/p/rec-*.toml "$dir"/shots/*.toml "$dir"/cwd/*.toml; do
    [ -f "$f" ] || continue
    if ! ASAN_OPTIONS=detect_leaks=0 timeout 120 "$wexpanel" render --panel "$dir/check/panel.cfg" --scenario "$f" --at 0 -o "$dir/reread.png" >"$dir/reread.out" 2>&1; then
      fail "recording $(basename "$f") does not read: $(grep -m 1 'wexpanel: ' "$dir/reread.out" | cut -c1-200)"
    fi
  done
  # Whatever a Save As typed at random wrote into the window's folder is a panel.
  for f in "$dir"/cwd/*; do
    [ -f "$f" ] || continue
    case $f in *.png|*.toml|*.recovery) continue ;; esac
    grep -v WEXMonkeyBroken "$f" >"$dir/check/saved-as.cfg"
    if ! ASAN_OPTIONS=detect_leaks=0 timeout 120 "$wexpanel" render --panel "$dir/check/saved-as.cfg" -o "$dir/reread.png" >"$dir/reread.out" 2>&1; then
      fail "$(basename "$f") (saved as) does not read: $(grep -m 1 'wexpanel: ' "$dir/reread.out" | cut -c1-200)"
    fi
  done
  # Pictures S and Shift+S saved are whole PNGs.
  for f in "$dir"/shots/*.png "$dir"/cwd/*.png; do
    [ -f "$f" ] || continue
    [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "picture $(basename "$f") is no PNG"
  done
  for f in "$dir"/p/*.toml.recovery "$dir"/shots/*.recovery "$dir"/cwd/*.recovery; do
    [ -f "$f" ] && fail "a recording went to its recovery file: $(basename "$f")"
  done
}

# [SECTION] The runs ----------------------------------------------------------------------

started=$(date +%s)
echo "monkey: ${#seeds[@]} runs, $jobs at a time, in $out (wexpanel $wexpanel)"
replay="scripts/monkey.sh"
[ "$wexpanel" = "$root/build/sanitize/host/wexpanel" ] || replay+=" --wexpanel $wexpanel"
failed=0
done_runs=0

# Says how a finished run went, as soon as it has.
report() {
  local seed=$1 verdict
  verdict=$(cat "$out/$seed/verdict" 2>/dev/null || echo "FAIL: no verdict (see $out/$seed.log)")
  case $verdict in
    ok*) echo "seed $seed: $verdict" ;;
    *) failed=$((failed + 1))
       echo "seed $seed: $verdict" | sed '2,$s/^/    /'
       echo "    replay: $replay --seed $seed --keep   (this run's folder: $out/$seed)" ;;
  esac
  if [ "$keep" -eq 0 ] && [[ $verdict == ok* ]]; then rm -rf "${out:?}/$seed" "$out/$seed.log"; fi
}

declare -A running=()
for seed in "${seeds[@]}"; do
  ( one_run "$seed" "$out/$seed" ) >"$out/$seed.log" 2>&1 &
  running[$!]=$seed
  while [ ${#running[@]} -ge "$jobs" ]; do
    wait -n -p finished
    report "${running[$finished]}"
    unset "running[$finished]"
  done
done
while [ ${#running[@]} -gt 0 ]; do
  wait -n -p finished
  report "${running[$finished]}"
  unset "running[$finished]"
done
[ "$keep" -eq 1 ] || rmdir "$out" 2>/dev/null
echo "monkey: ${#seeds[@]} runs, $failed failed, in $(( $(date +%s) - started )) s"
[ "$failed" -eq 0 ]
