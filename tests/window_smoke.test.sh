#!/bin/bash
# The window build under Xvfb: it opens a window showing the program, a
# standard X tool takes a screenshot of it, and closing the window ends the
# program through its exit handler with status 0.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --xclose xwd xdotool xdpyinfo python3
"$bin" >"$work/out" 2>"$work/err" &
prog=$!
wait_for_window || fail "no KORVELIN window"
window_size "$win"
echo "window $win is ${w}x${h}"
[ $((w * 3)) -eq $((h * 4)) ] || fail "the window is not 4:3"
# The main screen once the About box is gone: the background between the
# panes cyan, a pane face light grey, the active pane's strip blue.
await_main && await 319,300=00aaaa 150,300=aaaaaa 100,26=0000aa || fail "the window does not show the main screen"
"$xclose" "$win"
await_exit || fail "closing the window did not end the program"
[ $status -eq 0 ] || fail "exit status $status after closing the window"
echo "ok"
