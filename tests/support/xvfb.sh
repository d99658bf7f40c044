# Sourced by the window tests and benchmarks: starts a private Xvfb on a
# display number that the server itself picks (-displayfd), so runs in
# parallel never race for the same number, and exports DISPLAY once the
# server answers. Sets $xvfb to its pid. Needs $work for its log. A server
# that names no display, or does not answer, ends the caller with its log:
# a window test must not go on to blame the program. Then
# helpers to find the program's window and its size.
start_xvfb()
{
    local fdfile="$work/xvfb.display"
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fdfile" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    local i
    for i in $(seq 200); do
        [ -s "$fdfile" ] && break
        kill -0 $xvfb 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$fdfile" ]; then
        echo "FAIL: Xvfb named no display"; cat "$work/xvfb.log"; exit 1
    fi
    disp=:$(head -n1 "$fdfile")
    export DISPLAY=$disp
    for i in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; xwininfo -root >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "FAIL: Xvfb on $DISPLAY does not answer"; cat "$work/xvfb.log"; exit 1
}

# Waits up to 10 s for the program's window to appear; sets $win, and
# returns 1 when none came.
wait_for_window()
{
    win=""
    local i
    for i in $(seq 100); do
        win=$(xdotool search --name KORVELIN 2>/dev/null | head -1)
        [ -n "$win" ] && return 0
        sleep 0.1
    done
    return 1
}

# The size of window $1 on the screen: sets $w and $h.
window_size()
{
    local geom
    geom=$(xwininfo -id "$1")
    w=$(echo "$geom" | awk '/Width:/{print $2}')
    h=$(echo "$geom" | awk '/Height:/{print $2}')
}
