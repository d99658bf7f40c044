#!/bin/bash
# The window keeps its scale, place and full-screen state for the next
# start in $XDG_CONFIG_HOME/korvelin/window.conf; --scale wins over what was
# kept; a --scale larger than the screen is said and the largest that fits
# taken; the window is never smaller than 640 x 480; a kept place off every
# screen, or a file of nonsense, is passed over.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --xclose --db xdotool xwininfo xprop openbox
conf=$XDG_CONFIG_HOME/korvelin/window.conf

launch() { # options...
    "$bin" --db "$bindir" --dir "$work" "$@" >"$work/out" 2>"$work/err" &
    prog=$!
    pids+=($prog)
    wait_for_window || fail "no KORVELIN window"
}
close() {
    "$xclose" "$win"
    await_exit || fail "closing the window did not end the program"
    [ "$status" = 0 ] || fail "exit status $status"
}
geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print w "x" h "+" x "+" y}'; }
is_geometry() { [ "$(geometry)" = "$1" ]; }

# --- Kept: the scale and the place of the last run.
launch --scale 1
poll is_geometry 640x480+480+360 || fail "the first window is $(geometry), not 640x480 in the middle"
xprop -id "$win" WM_NORMAL_HINTS | grep -q "minimum size: 640 by 480" ||
    fail "no minimum size of 640 x 480: $(xprop -id "$win" WM_NORMAL_HINTS)"
xdotool windowmove --sync "$win" 100 150 2>/dev/null || xdotool windowmove "$win" 100 150
poll is_geometry 640x480+100+150 || fail "the window did not move ($(geometry))"
await_main || fail "no main screen"
close
[ "$(cat "$conf" 2>/dev/null)" = "$(printf 'scale 1\nposition 100 150\nfullscreen 0')" ] ||
    fail "kept: $(cat "$conf" 2>&1)"
launch
poll is_geometry 640x480+100+150 || fail "the next start is $(geometry), not as kept"
close

# --- --scale wins, and is kept in turn; too large a one is said and fitted.
launch --scale 2
poll is_geometry 1280x960+100+150 || fail "--scale 2 gives $(geometry)"
close
grep -qx "scale 2" "$conf" || fail "--scale 2 was not kept: $(cat "$conf")"
launch --scale 3
poll is_geometry 1280x960+100+150 || fail "--scale 3 on 1600 x 1200 gives $(geometry), not scale 2 in the place kept"
grep -qF "korvelin: --scale 3 makes a 1920 x 1440 window, larger than the screen's 1600 x 1200: scale 2 taken" "$work/err" ||
    fail "--scale 3 was not said: $(cat "$work/err")"
close

# --- Passed over: a place off the screen, lines of nonsense.
printf 'scale 1\nposition 5000 5000\n' >"$conf"
launch
poll is_geometry 640x480+480+360 || fail "a place off the screen gives $(geometry)"
close
printf 'scale x\nposition 1\nfullscreen 7\n\nzoom 2\n' >"$conf"
launch
poll is_geometry 1280x960+160+120 || fail "a file of nonsense gives $(geometry), not the default"
close

# --- Full screen (a window manager's to grant) is kept, and so is leaving it.
openbox --sm-disable --config-file /dev/null >"$work/wm.log" 2>&1 &
pids+=($!)
wm_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
poll wm_named || fail "openbox did not start: $(cat "$work/wm.log")"
# Framed by a window manager, the window comes back where it was, not a
# title bar lower each start.
rm -f "$conf"
launch --scale 1
await_main || fail "no main screen under the window manager"
before=$(geometry)
close
for again in 1 2; do
    launch
    poll is_geometry "$before" || fail "start $again under a window manager is $(geometry), not $before"
    close
done
launch --scale 1 --fullscreen
size_is() { xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}' | grep -qx "$1"; }
poll size_is 1600x1200 || fail "--fullscreen is not full screen"
close
grep -qx "fullscreen 1" "$conf" || fail "full screen was not kept: $(cat "$conf")"
grep -qx "scale 1" "$conf" || fail "the scale out of full screen was not kept: $(cat "$conf")"
launch
poll size_is 1600x1200 || fail "the next start is not full screen"
await_main || fail "no main screen"
focus
idle
alt Return
poll size_is 640x480 || fail "Alt+Enter did not leave full screen for scale 1"
close
grep -qx "fullscreen 0" "$conf" || fail "leaving full screen was not kept: $(cat "$conf")"
echo "ok"
