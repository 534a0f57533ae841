#!/usr/bin/env bash
# Start-up of the game program to its first drawn frame, under a virtual display.
#
#   tools/startup-bench/startup-bench.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR is a Release build with the targets KreloCheckers and kc_first_frame_probe
# built (default: build). Each run starts the program from a fresh copy of its folder
# (links to the engine, the assets and the help; no settings file), preloaded with the
# probe, which notes the time at the first buffer swap and ends the program. Each round
# starts the program twice, with the music on (the default settings) and with the music off
# (a settings file that turns it off), in turns; one warm-up round is not counted, then RUNS
# rounds (default 11) and the median of each kind. The music must not hold the first frame
# up: its median stays within 10 % of the median without it. Without a DISPLAY the script
# runs itself under xvfb-run with a 1280 x 1024 x 24 screen. Last, the program runs once
# without the probe for a few seconds, and its peak memory (VmHWM) is printed.
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-11}
program="$build/bin/KreloCheckers"
probe="$build/tools/startup-bench/first-frame-probe.so"
for f in "$program" "$probe"; do
  [[ -e $f ]] || { echo "startup-bench: $f is missing; build KreloCheckers and kc_first_frame_probe" >&2; exit 2; }
done

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} NO_AT_BRIDGE=1 GTK_A11Y=none

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/KreloCheckers"
for item in libEngine.so Images Textures Environment Sounds KreloCheckers.chm Sorvaki.chm; do
  [[ -e $build/bin/$item ]] && ln -s "$build/bin/$item" "$work/$item"
done

# one_run on|off: one start with the music on or off.
one_run() {
  rm -f "$work/KreloCheckers.INI" "$work/elapsed"
  if [[ $1 == off ]]; then
    printf '; Krelo Checkers 2.5\n\n[Settings]\nMusic=0\n' >"$work/KreloCheckers.INI"
  fi
  local t0
  t0=$(date +%s%N)
  KC_PROBE_T0_NS=$t0 KC_PROBE_OUT="$work/elapsed" LD_PRELOAD="$probe" \
    timeout 30 "$work/KreloCheckers" >/dev/null 2>&1 || true
  if [[ ! -s $work/elapsed ]]; then
    echo "startup-bench: the program drew no frame within 30 s" >&2
    exit 1
  fi
  cat "$work/elapsed"
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

one_run on >/dev/null  # warm-up: file caches, fonts, the shader cache, the sound font
one_run off >/dev/null
on=()
off=()
for ((i = 1; i <= runs; i++)); do
  # Which kind goes first changes from round to round.
  if ((i % 2)); then
    on+=("$(one_run on)")
    off+=("$(one_run off)")
  else
    off+=("$(one_run off)")
    on+=("$(one_run on)")
  fi
done
median_on=$(median "${on[@]}")
median_off=$(median "${off[@]}")
# Peak resident memory of the program left running with its window up for a while.
peak_memory_kib() {
  rm -f "$work/KreloCheckers.INI"
  "$work/KreloCheckers" >/dev/null 2>&1 &
  local pid=$! hwm=0
  sleep 6
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "${hwm:-0}"
}
peak=$(peak_memory_kib)

echo "start-up to first frame (ms), music on, $runs runs: ${on[*]}"
echo "start-up to first frame (ms), music off, $runs runs: ${off[*]}"
echo "peak memory after 6 s with the window up: $((peak / 1024)) MiB"
echo "median, music on: $median_on ms (goal: at most 1000 ms)"
echo "median, music off: $median_off ms"
echo "music on / music off: $(awk -v a="$median_on" -v b="$median_off" 'BEGIN { printf "%.3f", a / b }') (goal: at most 1.10)"
status=0
awk -v m="$median_on" 'BEGIN { exit !(m <= 1000) }' || { echo "over the goal: start-up" >&2; status=3; }
awk -v a="$median_on" -v b="$median_off" 'BEGIN { exit !(a <= 1.10 * b) }' || { echo "over the goal: the music holds the first frame up" >&2; status=3; }
exit $status
