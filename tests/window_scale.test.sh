#!/bin/bash
# The window under Xvfb, driven through X input: the largest whole scale
# that fits the screen (or --scale), black borders around a whole-factor
# picture when resized, Alt+Enter for full screen and back, and the mouse
# wheel scrolling the text pane under the pointer and moving through a list.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --db xwd xdotool xwininfo xprop python3 openbox

launch() { # options...
    KORVELIN_DB="$bindir" "$bin" --dir "$work" "$@" >"$work/out" 2>"$work/err" &
    prog=$!
    wait_for_window || fail "no KORVELIN window"
}
# Each start as the first: nothing kept from the one before.
finish() { kill $prog 2>/dev/null; wait $prog 2>/dev/null; prog=""; rm -rf "$XDG_CONFIG_HOME"; }
size() { xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
shot() { xwd -id "$win" -silent >"$work/$1.xwd" || fail "xwd"; }
# Rows and columns of a screenshot: "x,y rrggbb" for each point asked.
pix() { xwd_colours "$work/$1.xwd" "${@:2}"; }
# Whether rectangle x1 y1 x2 y2 (window pixels) is the same in two shots.
same() {
    python3 - "$work/$1.xwd" "$work/$2.xwd" "$3" "$4" "$5" "$6" <<'PY'
import struct, sys
def load(p):
    d = open(p, "rb").read(); h = struct.unpack(">25I", d[:100])
    return h[12], d[h[0] + h[19] * 12:]
(bpl, a), (_, b) = load(sys.argv[1]), load(sys.argv[2])
x1, y1, x2, y2 = map(int, sys.argv[3:7])
sys.exit(0 if all(a[y * bpl + x1 * 4:y * bpl + x2 * 4 + 4] == b[y * bpl + x1 * 4:y * bpl + x2 * 4 + 4]
                  for y in range(y1, y2 + 1)) else 1)
PY
}

# --- The scale: the largest whole factor that fits 1600 x 1200, or --scale.
launch --scale 1
[ "$(size)" = 640x480 ] || fail "--scale 1 gives $(size)"
finish
launch
[ "$(size)" = 1280x960 ] || fail "the default window is $(size), not 1280x960"
await_main || fail "no main screen"
focus
idle

# --- Resized to 1000 x 700: the picture at scale 1 in the middle, black around.
xdotool windowsize --sync "$win" 1000 700 2>/dev/null || xdotool windowsize "$win" 1000 700
is_size() { [ "$(size)" = "$1" ]; }
poll is_size 1000x700 || fail "the window did not take 1000x700 ($(size))"
# The picture is 640 x 480 at (180, 110): its background cyan just inside
# the left edge, black just outside; the menu bar's top row inside, black above.
# shows NAME WANT POINT...: a screenshot NAME whose points have colours WANT.
shows() { shot "$1"; got=$(pix "$1" "${@:3}" | tr '\n' ' '); [ "$got" = "$2" ]; }
poll shows resized "000000 00aaaa 000000 aaaaaa 000000 00aaaa " 179,300 180,300 500,109 500,110 820,300 819,300 ||
    fail "the picture is not whole-scale in the middle with black borders: $got"

# --- Alt+Enter: full screen (the whole 1600 x 1200 screen, scale 2), and back.
# Full screen is the window manager's to grant: one runs from here on.
{
    openbox --sm-disable --config-file /dev/null >"$work/wm.log" 2>&1 &
    pids+=($!)
    # The window manager runs once it has named itself on the root window.
    wm_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    poll wm_named || fail "openbox did not start: $(cat "$work/wm.log")"
}
focus
idle
alt Return
poll is_size 1600x1200 || fail "Alt+Enter did not go full screen ($(size))"
poll shows full "000000 00aaaa " 159,300 160,300 || fail "full screen is not the picture at scale 2 in the middle: $got"
alt Return
not_size() { [ "$(size)" != "$1" ]; }
poll not_size 1600x1200 || fail "Alt+Enter did not leave full screen"
# Alt+Enter is the window's: the program saw no Enter (no dialog opened).
xdotool windowsize --sync "$win" 640 480 2>/dev/null || xdotool windowsize "$win" 640 480
poll is_size 640x480 || fail "the window did not take 640x480 ($(size))"
idle

# --- The wheel. Search / Compound fe2o3, its first phase: pane 1 the crystal
# text (active), pane 2 the magnetic text, both longer than a pane. The
# formula is two compounds of the database (Fe2 O3 and Fe2 O3 #2): the list
# of both opens first, its first taken.
alt s; key c f e 2 o 3 Return Return Return
await_files "$work/cryst.out" "$work/magne.out" || fail "no working files after the search"
xdotool mousemove --window "$win" 480 300; idle
shot panes
xdotool click 5; idle
shot down
# Pane 2, under the pointer, scrolled although pane 1 is active; pane 1 did not.
same panes down 8 40 310 470 || fail "the wheel scrolled pane 1, not the pane under the pointer"
! same panes down 330 40 630 470 || fail "the wheel did not scroll pane 2 under the pointer"
xdotool click 4; idle
shot up
same panes up 330 40 630 470 || fail "the wheel up did not scroll pane 2 back"
# Over pane 1 the wheel scrolls pane 1.
xdotool mousemove --window "$win" 150 300; idle
shot over1
xdotool click 5; idle
shot down1
! same over1 down1 8 40 310 470 || fail "the wheel did not scroll pane 1 under the pointer"

# A list box: Search / Browse, the wheel moves the highlight down one row.
alt s; key b
xdotool mousemove --window "$win" 320 260; idle
shot list
xdotool click 5; idle
shot list_down
! same list list_down 200 180 440 320 || fail "the wheel did not move through the list"
key Escape
finish
echo "ok"
