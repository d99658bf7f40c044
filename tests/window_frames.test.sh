#!/bin/bash
# The viewers in the window: one frame shown for each key, the finished
# picture, and one for the key that meets the menu bar, its viewport cleared
# (window_frames.cpp, in process in an SDL window on a private Xvfb).
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test
frames=$bindir/tests/window_frames
[ -x "$frames" ] || fail "window_frames was not built"
"$frames" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 0 ] || { cat "$work/out"; fail "status $status"; }
echo "ok"
