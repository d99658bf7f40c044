#!/bin/bash
# The window build under Xvfb: it opens a window showing the program, a
# standard X tool takes a screenshot of it, and closing the window ends the
# program through its exit handler with status 0.
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
xclose=$(dirname "$bin")/tests/xclose
command -v Xvfb >/dev/null && command -v xwd >/dev/null && command -v xdotool >/dev/null || { echo "skipped: no Xvfb/xwd/xdotool"; exit 77; }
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
sleep 3   # the About box stands 1.5 s
window_size "$win"
echo "window $win is ${w}x${h}"
[ $((w * 3)) -eq $((h * 4)) ] || { echo "FAIL: the window is not 4:3"; exit 1; }
xwd -id "$win" -silent >"$work/win.xwd" || { echo "FAIL: xwd"; exit 1; }
# Points of the 640 x 480 picture, scaled to the window: background between the
# panes (cyan), a pane face (light grey), the active pane's strip (blue).
px() { echo "$(( $1 * w / 640 + w / 1280 )),$(( $2 * h / 480 + h / 960 ))"; }
out=$(python3 "$here/support/xwdpix.py" "$work/win.xwd" "$(px 319 300)" "$(px 150 300)" "$(px 100 26)")
echo "$out"
# Colours within a small tolerance: 6-bit colour registers scale to 8 bits.
near() { python3 -c "import sys; a=int('$1',16); b=int('$2',16); sys.exit(0 if all(abs(((a>>s)&255)-((b>>s)&255))<=8 for s in (0,8,16)) else 1)"; }
col() { echo "$out" | sed -n "$1p" | awk '{print $2}'; }
near "$(col 1)" 00aaaa || { echo "FAIL: background is not cyan"; exit 1; }
near "$(col 2)" aaaaaa || { echo "FAIL: pane face is not light grey"; exit 1; }
near "$(col 3)" 0000aa || { echo "FAIL: active strip is not blue"; exit 1; }
"$xclose" "$win"
for i in $(seq 50); do kill -0 $prog 2>/dev/null || break; sleep 0.1; done
if kill -0 $prog 2>/dev/null; then echo "FAIL: closing the window did not end the program"; exit 1; fi
wait $prog; status=$?
[ $status -eq 0 ] || { echo "FAIL: exit status $status after closing the window"; cat "$work/err"; exit 1; }
echo "ok"
