#!/bin/bash
# Idle CPU and wake-ups a second of the program waiting in each of its modal
# loops, in its window under Xvfb with an audio sink (SDL's disk driver into
# /dev/null): once before any beep and once after one. Beside them, measured
# in the same run, the floor: an SDL2 program that only waits for events.
#
#   bench/idle_loops.sh BUILD_DIR [SECONDS]     SECONDS of each measurement (5)
#
# BUILD_DIR holds korvelin, bench/idle_floor and the sample index.dbm and
# kelp.dbm. Wake-ups are the context switches of all the process's threads
# (/proc/PID/task/*/status), CPU their time on a processor
# (/proc/PID/task/*/schedstat).
set -u
build=$(cd "${1:?usage: idle_loops.sh BUILD_DIR [SECONDS]}" && pwd)
secs=${2:-5}
for t in Xvfb xdotool; do command -v $t >/dev/null || { echo "needs $t"; exit 77; }; done
[ -x "$build/bench/idle_floor" ] || { echo "build the idle_floor target first"; exit 1; }
work=$(mktemp -d)
prog=""
trap '[ -n "$prog" ] && kill $prog 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../tests/support/xvfb.sh"
start_xvfb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

# CPU time in nanoseconds, all threads (the scheduler's own account: finer
# than the clock ticks of /proc/PID/stat).
cpu_ns() { cat /proc/$prog/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
switches() { cat /proc/$prog/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s}'; }
threads() { ls /proc/$prog/task | wc -l; }
floor_cpu="" floor_wake=""
measure() { # what
    local c0 c1 w0 w1 t0 t1
    sleep 1
    # IDLE_SHOTS=DIR keeps a picture of each state measured.
    [ -n "${IDLE_SHOTS:-}" ] && [ -n "${win:-}" ] && xwd -id "$win" -silent >"$IDLE_SHOTS/${1//[^A-Za-z]/_}.xwd"
    c0=$(cpu_ns); w0=$(switches); t0=$(date +%s.%N)
    sleep "$secs"
    c1=$(cpu_ns); w1=$(switches); t1=$(date +%s.%N)
    kill -0 $prog 2>/dev/null || { echo "the program ended early"; exit 1; }
    awk -v what="$1" -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v t0="$t0" -v t1="$t1" \
        -v th="$(threads)" -v fc="$floor_cpu" -v fw="$floor_wake" 'BEGIN {
      wall = t1 - t0; cpu = 100 * c / 1e9 / wall; wake = w / wall;
      floor = fc == "" ? "" : sprintf("   (floor %.3f %%, %.1f/s)", fc, fw);
      printf "%-48s %6.3f %% CPU  %6.1f wake-ups/s  %d threads%s\n", what, cpu, wake, th, floor
      if (fc == "") { print cpu > "/dev/stderr"; print wake > "/dev/stderr" } }'
}

# The floor.
"$build/bench/idle_floor" &
prog=$!
sleep 1
measure "floor: an SDL2 program waiting for events" 2>"$work/floor"
floor_cpu=$(sed -n 1p "$work/floor"); floor_wake=$(sed -n 2p "$work/floor")
kill $prog; wait $prog 2>/dev/null; prog=""

mkdir "$work/run"
cp "$build/index.dbm" "$build/kelp.dbm" "$work/run/"
cd "$work/run"
KORVELIN_VIDEO=sdl "$build/korvelin" >/dev/null 2>"$work/err" &
prog=$!
wait_for_window
[ -n "$win" ] || { echo "no window"; exit 1; }
sleep 3 # past the About box
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
alt_key() { xdotool keydown alt; sleep 0.1; xdotool key "$1"; sleep 0.05; xdotool keyup alt; sleep 0.5; }
key() { xdotool key "$@"; sleep 0.4; }

all_loops() { # label
    measure "main loop ($1)"
    alt_key s
    measure "menu, Search ($1)"
    key Escape; key Escape
    alt_key s; key b
    measure "list dialog, Browse ($1)"
    key Escape; key Escape; sleep 0.5
    alt_key s; key m
    measure "radio box, Magn. struct. ($1)"
    key Escape; sleep 0.5
    alt_key s; key c
    measure "text input, Search / Compound ($1)"
    xdotool type --delay 100 zzz; key Return; sleep 0.5
    measure "message box, No matches! ($1)"
    key Return; sleep 0.5
    alt_key h; key i
    measure "help box ($1)"
    key Escape; sleep 0.5
    alt_key s; key e; xdotool type --delay 100 fe; key Return; sleep 0.5; key Return; sleep 0.5; key Return; sleep 1
    alt_key w; key s; sleep 1
    measure "crystal viewer ($1)"
    key Escape; sleep 0.5
    alt_key w; key g; sleep 1
    measure "magnetic viewer ($1)"
    key Escape; sleep 0.5
}

all_loops "before any beep"
# A beep: Backspace at the start of the text field.
alt_key s; key c; xdotool key BackSpace; sleep 0.1
echo "during the beep: $(threads) threads (the audio device's own included)"
sleep 0.2
measure "text input, just after a beep"
key Escape; sleep 0.5
all_loops "after a beep"
kill -0 $prog 2>/dev/null || { echo "the program ended early"; cat "$work/err"; exit 1; }
