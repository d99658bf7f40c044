#!/bin/bash
# The audio device in the window runs only while a sound plays: a beep
# (Backspace in an empty search field) opens it, half a second of silence
# closes it, and the next beep opens it again. The sink is SDL's disk driver
# into a file, which grows only while the device runs; the device's own
# thread is the process's second one.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test xwd xdpyinfo xdotool python3
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$bin" --dir "$work" >/dev/null 2>"$work/err" &
prog=$!
window_ready

threads() { ls /proc/$prog/task 2>/dev/null | wc -l; }
size() { stat -c %s "$work/audio.raw" 2>/dev/null || echo 0; }
# Waits for the process to have $1 threads.
has_threads() { [ "$(threads)" -eq "$1" ]; }
threads_become() { poll has_threads "$1"; }

[ "$(threads)" -eq 1 ] || fail "$(threads) threads before any sound"
[ "$(size)" -eq 0 ] || fail "the sink was written to before any sound"
alt s; key c

for beep in 1 2; do
    # The driver makes the file anew when the device opens.
    rm -f "$work/audio.raw"
    xdotool key BackSpace
    threads_become 2 || fail "beep $beep: no audio device running ($(threads) threads)"
    # Silent again, the device closes: its thread goes and the sink stops growing.
    threads_become 1 || fail "beep $beep: the audio device still runs after the beep"
    after=$(size)
    [ "$after" -gt 0 ] || fail "beep $beep: nothing was played into the sink"
    sleep 1
    [ "$(size)" -eq "$after" ] || fail "beep $beep: the sink still grows after the device closed"
    kill -0 $prog 2>/dev/null || fail "the program ended"
done
kill $prog; wait $prog 2>/dev/null; prog=""

# A scripted session in the window, paced to the clock: the same.
rm -f "$work/audio.raw"
printf 'wait 40\nkey Alt+S\nkey c\nkey Backspace\nwait 80\nkey Esc\nwait 5\n' >"$work/beep.script"
KORVELIN_SCRIPT="$work/beep.script" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    "$bin" --dir "$work" >/dev/null 2>"$work/err" &
prog=$!
threads_become 2 || fail "scripted: no audio device running at the beep"
threads_become 1 || fail "scripted: the audio device still runs after the beep"
kill -0 $prog 2>/dev/null || fail "scripted: the program ended before the device closed"
echo "ok"
