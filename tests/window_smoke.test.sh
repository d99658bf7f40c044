#!/bin/bash
# The window build under Xvfb: it opens a window showing the program, a
# standard X tool takes a screenshot of it, and closing the window ends the
# program through its exit handler with status 0.
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
xclose=$(dirname "$bin")/tests/xclose
for t in Xvfb xwd xdotool xdpyinfo python3; do command -v $t >/dev/null || { echo "skipped: no $t"; exit 77; }; done
[ -x "$xclose" ] || { echo "skipped: xclose was not built"; exit 77; }
work=$(mktemp -d)
trap 'kill $prog $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/xvfb.sh"
start_xvfb
cd "$work"
# In a sanitizer build, the display libraries (X11, D-Bus, Mesa) keep memory
# to the end; leaks of our own code are caught by the headless tests.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 KORVELIN_VIDEO=sdl "$bin" >"$work/out" 2>"$work/err" &
prog=$!
wait_for_window
[ -n "$win" ] || { echo "FAIL: no KORVELIN window"; cat "$work/err"; exit 1; }
window_size "$win"
echo "window $win is ${w}x${h}"
[ $((w * 3)) -eq $((h * 4)) ] || { echo "FAIL: the window is not 4:3"; exit 1; }
# The main screen once the About box is gone: the background between the
# panes cyan, a pane face light grey, the active pane's strip blue.
await_main && await 319,300=00aaaa 150,300=aaaaaa 100,26=0000aa ||
    { echo "FAIL: the window does not show the main screen"; exit 1; }
"$xclose" "$win"
for i in $(seq 50); do kill -0 $prog 2>/dev/null || break; sleep 0.1; done
if kill -0 $prog 2>/dev/null; then echo "FAIL: closing the window did not end the program"; exit 1; fi
wait $prog; status=$?
[ $status -eq 0 ] || { echo "FAIL: exit status $status after closing the window"; cat "$work/err"; exit 1; }
echo "ok"
