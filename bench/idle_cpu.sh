#!/bin/bash
# CPU time the idle program takes in its window under Xvfb, against wall
# time. Usage: idle_cpu.sh PROGRAM [SECONDS]
bin=${1:?usage: idle_cpu.sh PROGRAM [SECONDS]}
# The program runs in a directory of its own: make a relative path absolute.
case $bin in /*) ;; *) bin=$(pwd)/$bin ;; esac
secs=${2:-10}
command -v Xvfb >/dev/null || { echo "needs Xvfb"; exit 77; }
work=$(mktemp -d)
trap 'kill $prog $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../tests/support/xvfb.sh"
start_xvfb
cd "$work"
KORVELIN_VIDEO=sdl "$bin" >/dev/null 2>"$work/err" &
prog=$!
sleep 3   # past the About box, into the main loop
cpu() { awk '{print $14 + $15}' /proc/$prog/stat; }   # user + system, in clock ticks
hz=$(getconf CLK_TCK)
c0=$(cpu); t0=$(date +%s.%N)
sleep "$secs"
c1=$(cpu); t1=$(date +%s.%N)
kill -0 $prog 2>/dev/null || { echo "the program ended early"; cat "$work/err"; exit 1; }
awk -v c=$((c1 - c0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
  wall = t1 - t0; used = c / hz;
  printf "idle: %.2f s CPU over %.2f s wall = %.2f %% of one core\n", used, wall, 100 * used / wall }'
