# Sourced by the window tests and benchmarks: starts a private Xvfb on a
# display number that the server itself picks (-displayfd), so runs in
# parallel never race for the same number, and exports DISPLAY once the
# server answers. Sets $xvfb to its pid and adds it to pids (which end_test
# ends: tests/support/basics.sh). Needs $work for its log, and keeps the
# window's settings in $work/config (XDG_CONFIG_HOME), dumps in
# $work/pictures. A server
# that names no display, or does not answer, ends the caller with its log:
# a window test must not go on to blame the program. -noreset: by default
# the server resets when its last client leaves, and closes a connection
# that came meanwhile; the probe below is such a last client, and a loaded
# machine hands the server its exit and the program's connection at once
# (the program then finds "x11 not available"). Then
# helpers to find the program's window and its size, and to wait for what
# a test checks.

# How long a window test waits for a state before it fails. Generous: a
# loaded machine makes the program slow, not wrong, so the tests wait for
# what they check and sleep no guessed time.
wait_s=${KORVELIN_TEST_WAIT:-60}
xvfb_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$xvfb_support/basics.sh"

start_xvfb()
{
    # The window's settings (scale, place, full screen) and the dumps made
    # away from a database the run's own, never the user's, from a fresh start.
    export XDG_CONFIG_HOME=$work/config
    mkdir -p "$XDG_CONFIG_HOME" &&
        echo "XDG_PICTURES_DIR=\"$work/pictures\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
    local fdfile="$work/xvfb.display"
    : >"$fdfile"
    Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$fdfile" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    local i
    for i in $(seq $((wait_s * 20))); do
        [ -s "$fdfile" ] && break
        kill -0 $xvfb 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$fdfile" ]; then
        echo "FAIL: Xvfb named no display"; cat "$work/xvfb.log"; exit 1
    fi
    disp=:$(head -n1 "$fdfile")
    export DISPLAY=$disp
    for i in $(seq $((wait_s * 10))); do xdpyinfo >/dev/null 2>&1 && return 0; xwininfo -root >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "FAIL: Xvfb on $DISPLAY does not answer"; cat "$work/xvfb.log"; exit 1
}

# window_test [--xclose] [--db | --run] TOOL...: the start of a window test,
# once bin is the program. Skips (77) without Xvfb or one of the tools, without
# the built xclose (--xclose; sets $xclose) or without the sample database
# beside the program (--db); --run also copies the database into $work/run,
# where the test then runs (else in $work). Sets $bindir, makes $work
# (temp_work) and starts the server. The program runs in its window
# (KORVELIN_VIDEO), and in a sanitizer build reports no leaks: the display
# libraries (X11, D-Bus, Mesa) keep memory to the end, and the headless tests
# catch the leaks of our own code.
window_test() {
    local xc="" db="" run=""
    while :; do
        case $1 in
            --xclose) xc=1 ;;
            --db) db=1 ;;
            --run) db=1 run=1 ;;
            *) break ;;
        esac
        shift
    done
    need Xvfb "$@"
    bindir=$(cd "$(dirname "$bin")" && pwd)
    xclose=$bindir/tests/xclose
    [ -z "$xc" ] || [ -x "$xclose" ] || { echo "skipped: xclose was not built"; exit 77; }
    [ -z "$db" ] || { [ -f "$bindir/index.dbm" ] && [ -f "$bindir/kelp.dbm" ]; } ||
        { echo "skipped: no sample database"; exit 77; }
    temp_work
    prog=""
    start_xvfb
    export KORVELIN_VIDEO=sdl ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    if [ -n "$run" ]; then
        mkdir "$work/run" && cp "$bindir/index.dbm" "$bindir/kelp.dbm" "$work/run/" && cd "$work/run"
    else
        cd "$work"
    fi || { echo "FAIL: no directory to run in"; exit 1; }
}

# fail MESSAGE: the test fails saying why, with the end of the program's
# stderr ($work/err).
fail() { echo "FAIL: $*"; tail -n 20 "$work/err" 2>/dev/null; exit 1; }

# wait_for_window [OTHER]: waits for the program's window (one other than
# window OTHER) to appear; sets $win, and returns 1 when none came.
wait_for_window()
{
    win=""
    local i
    for i in $(seq $((wait_s * 10))); do
        win=$(xdotool search --name KORVELIN 2>/dev/null | grep -vx "${1:-}" | head -1)
        [ -n "$win" ] && return 0
        sleep 0.1
    done
    return 1
}

# focus: window $win takes the keyboard.
focus() { xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"; }

# window_ready: the program's window ($win) on its main screen, with the
# keyboard, the program waiting for input; the test fails otherwise.
window_ready() {
    wait_for_window || fail "no KORVELIN window"
    await_main || fail "no main screen"
    focus
    idle
}

# The size of window $1 on the screen: sets $w and $h.
window_size()
{
    local geom
    geom=$(xwininfo -id "$1")
    w=$(echo "$geom" | awk '/Width:/{print $2}')
    h=$(echo "$geom" | awk '/Height:/{print $2}')
}

# await CONDITION...: waits until window $win shows every condition (points
# of the 640 x 480 picture and their colours: see xwait.py); the screenshot
# that showed it is $work/last.xwd. Returns 1 at the deadline, having said
# what it saw last.
await() { python3 "$xvfb_support/xwait.py" "$win" "$wait_s" --save "$work/last.xwd" "$@"; }

# xwd_colours FILE X,Y...: the colour (rrggbb) of each point of screenshot
# FILE, a line each.
xwd_colours() { python3 "$xvfb_support/xwdpix.py" "$@" | awk '{print $2}'; }

# await_main: the main screen shown and the About box of the start gone
# (where it stood, the cyan gap between the two grey panes).
await_main() { await 319,200=00aaaa 319,300=00aaaa 150,200=aaaaaa 480,200=aaaaaa; }

# idle: waits until the program ($prog) has taken every input sent so far
# and waits for more, its drawing shown: the program drops keys typed while
# it is busy, as the original did, so a key must not come early. A round
# trip to the server first, which has then sent the program its events;
# then the program's main thread asleep on three samples running, with no
# child (catalog) at work. A program inside a timed pause (the About box,
# a beep) sleeps too: there a test waits for the picture (await_main).
idle() {
    xdotool getmouselocation >/dev/null 2>&1
    local i n=0 st
    for i in $(seq $((wait_s * 40))); do
        st=$(awk '{print $3}' "/proc/$prog/stat" 2>/dev/null) || return 1
        if [ "$st" = S ] && [ -z "$(tr -d ' \n' </proc/$prog/task/$prog/children 2>/dev/null)" ]; then
            n=$((n + 1))
            [ $n -ge 3 ] && return 0
        else
            n=0
        fi
        sleep 0.025
    done
    echo "the program stayed busy for $wait_s s"
    return 1
}

# key KEY...: each key through X input, taken by the program before the next.
key() { local k; for k; do xdotool key "$k"; idle || return 1; done; }

# alt LETTER: Alt held, the letter, Alt released, as a hand does: the program
# sees Alt down before the letter comes and opens its menu at the release.
alt() { xdotool keydown alt; idle; xdotool key "$1"; idle; xdotool keyup alt; idle; }

# poll COMMAND...: runs the command until it succeeds; 1 at the deadline.
poll() {
    local i
    for i in $(seq $((wait_s * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# await_files FILE...: waits until every file is there.
files_there() { local f; for f; do [ -e "$f" ] || return 1; done; }
await_files() { poll files_there "$@"; }

# await_exit: waits for the program ($prog) to end; sets $status and clears
# $prog (its number may go to another process now), or returns 1 when it
# still runs at the deadline.
prog_gone() { ! kill -0 $prog 2>/dev/null; }
await_exit() {
    poll prog_gone || return 1
    wait $prog
    status=$?
    prog=""
}

# search_fe: Search / Element "fe", its first compound (Fe2 O3) and that
# one's first phase: the working files written; the test fails otherwise.
search_fe() {
    alt s; key e f e Return Return Return
    await_files cryst.out magne.out refer.out || fail "no working files after the search"
}

# no_working_files WHEN: the test fails if a working file is left; WHEN
# ends its message.
no_working_files() {
    local f
    for f in cryst.out magne.out refer.out; do
        [ ! -f "$f" ] || fail "$f left $*"
    done
}
