#!/bin/bash
# Clicks that come with their pointer move, as xdotool sends them (the move,
# the press and the release at once): each acts where it was pressed. The
# File title opens its menu, its Exit ends the program.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --run xdotool xdpyinfo python3
"$bin" >"$work/out" 2>"$work/err" &
prog=$!
window_ready
window_size "$win"
s=$((w / 640))
# The middle of a point of the 640 x 480 picture, in the window.
at() { echo $(($1 * s + s / 2)) $(($2 * s + s / 2)); }
xdotool mousemove --window "$win" $(at 600 400); idle
xdotool mousemove --window "$win" $(at 20 5) click 1; idle
# The File menu's shadow on its right, over the pane's grey.
await 62,42=000000 62,44=000000 62,48=aaaaaa || fail "a click with its move on File opened no menu"
xdotool mousemove --window "$win" $(at 30 37) click 1
await_exit || fail "a click with its move on File / Exit did not end the program"
[ $status -eq 0 ] || fail "status $status after File / Exit"
echo "ok"
