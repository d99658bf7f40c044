#!/bin/bash
# Start-up time, idle CPU in the modal loops and peak memory of whole
# sessions, in the window under Xvfb and headless.
#
#   bench/session.sh BUILD_DIR [SECONDS]     SECONDS of each idle measurement (5)
#
# BUILD_DIR holds korvelin, catalog and the sample index.dbm and kelp.dbm.
set -u
build=$(cd "${1:?usage: session.sh BUILD_DIR [SECONDS]}" && pwd)
secs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
bin=$build/korvelin
for t in Xvfb xdotool xwd xdpyinfo /usr/bin/time; do
    command -v $t >/dev/null || { echo "needs $t"; exit 77; }
done
work=$(mktemp -d)
prog=""
trap '[ -n "$prog" ] && kill $prog 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../tests/support/xvfb.sh"
start_xvfb

fresh_dir() {
    rm -rf "$work/run"; mkdir -p "$work/run"
    cp "$build/index.dbm" "$build/kelp.dbm" "$work/run/"
}
now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' /proc/$prog/stat; }
hz=$(getconf CLK_TCK)

# --- Start-up in the window --------------------------------------------------
# From the launch to the first frame the window presents (the About box; its
# 1.5 s come after), timed inside the program by the preloaded probe.
probe=$build/bench/present_probe.so
SDL_LABEL=${SDL_RENDER_DRIVER:-default renderer}
[ -f "$probe" ] || { echo "build the present_probe target first"; exit 1; }
for run in 1 2 3 4 5; do
    fresh_dir
    cd "$work/run"
    rm -f "$work/probe"
    KORVELIN_T0=$(date +%s%N) KORVELIN_PROBE="$work/probe" LD_PRELOAD="$probe" KORVELIN_VIDEO=sdl \
        "$bin" >/dev/null 2>"$work/err" &
    prog=$!
    for i in $(seq 100); do [ -s "$work/probe" ] && break; sleep 0.05; done
    sleep 0.2
    kill $prog 2>/dev/null; wait $prog 2>/dev/null; prog=""
    echo "start-up in the window ($SDL_LABEL), run $run: first frame presented after $(head -1 "$work/probe" 2>/dev/null || echo ?) ms"
done

# Headless: a whole scripted run that stops at the main screen, its wall time.
fresh_dir
cd "$work/run"
printf 'wait 28\nshot main.png\n' >"$work/start.script"
for run in 1 2 3; do
    t0=$(date +%s%N)
    KORVELIN_VIDEO=headless KORVELIN_SCRIPT="$work/start.script" "$bin" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo "start-up headless, run $run: $(( (t1 - t0) / 1000000 )) ms for the whole run to the main screen (virtual clock)"
done

# --- Idle CPU in each modal loop ---------------------------------------------
fresh_dir
cd "$work/run"
KORVELIN_VIDEO=sdl "$bin" >/dev/null 2>"$work/err" &
prog=$!
wait_for_window
[ -n "$win" ] || { echo "no window"; exit 1; }
sleep 3
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
alt_key() { xdotool keydown alt; sleep 0.1; xdotool key "$1"; sleep 0.05; xdotool keyup alt; sleep 0.5; }
key() { xdotool key "$@"; sleep 0.4; }
idle() {
    local c0 c1 t0 t1
    sleep 1
    # SESSION_SHOTS=DIR keeps a screenshot of each state measured.
    [ -n "${SESSION_SHOTS:-}" ] && xwd -id "$win" -silent >"$SESSION_SHOTS/idle-${1//[^A-Za-z]/_}.xwd"
    c0=$(cpu_ticks); t0=$(date +%s.%N)
    sleep "$secs"
    c1=$(cpu_ticks); t1=$(date +%s.%N)
    awk -v what="$1" -v c=$((c1 - c0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
      wall = t1 - t0; used = c / hz;
      printf "idle in %s: %.2f s CPU over %.2f s wall = %.2f %% of one core\n", what, used, wall, 100 * used / wall }'
}
[ "${SESSION_ONLY_STARTUP:-0}" = 1 ] && exit 0
idle "the main loop"
alt_key s
idle "a menu (Search)"
key Escape; key Escape
alt_key s; key b
idle "a list dialog (Search / Browse)"
key Escape; key Escape; sleep 0.5
alt_key h; key i
idle "the help box"
key Escape; sleep 0.5
alt_key s; key e; xdotool type --delay 100 fe; key Return; sleep 0.5; key Return; sleep 0.5; key Return; sleep 1
alt_key w; key s; sleep 1
idle "the crystal viewer waiting for a key"
key Escape
kill -0 $prog 2>/dev/null || { echo "the program ended early"; cat "$work/err"; }
kill $prog 2>/dev/null; wait $prog 2>/dev/null; prog=""

# --- Peak memory of a whole session ------------------------------------------
# The demo session: a search, both viewers with dumps, the help, File / Exit.
for video in sdl headless; do
    fresh_dir
    cd "$work/run"
    KORVELIN_VIDEO=$video KORVELIN_SCRIPT="$top/tools/demo.script" /usr/bin/time -f '%M' -o "$work/rss" \
        "$bin" >/dev/null 2>"$work/err"
    status=$?
    echo "peak resident memory, whole demo session ($video): $(cat "$work/rss" | tail -1) KB (exit status $status)"
done
