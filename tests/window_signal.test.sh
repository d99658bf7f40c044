#!/bin/bash
# Signals to the program in its window, idle on the main screen once a
# compound was extracted, and while a second instance is refused: each
# signal ends it through the exit handler (status 128 + the signal) and the
# working files are deleted; the refused instance says so and ends with 1.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --run xwd xdotool xdpyinfo python3
run() { "$bin" --dir . --db . >"$work/out$1" 2>"$work/err$1" & }

for sig in HUP TERM INT; do
    rm -f cryst.out magne.out refer.out
    run ""
    prog=$!
    window_ready
    search_fe
    if [ $sig = HUP ]; then
        # A second instance in the same directory, while the first holds it.
        run 2
        first=$prog first_win=$win prog=$!
        # Its window, beside the first one's, shows the error until a key.
        wait_for_window "$first_win" || fail "the second instance opened no window"
        idle
        focus
        key Return
        await_exit || { kill -9 $prog; fail "the second instance did not end"; }
        st=$status prog=$first win=$first_win
        [ $st -eq 1 ] || fail "second instance: status $st"
        grep -q "in use" "$work/err2" || fail "second instance: nothing on stderr"
        [ -f cryst.out ] || fail "the second instance touched the first one's files"
    fi
    kill -$sig $prog
    await_exit || fail "SIG$sig did not end the program"
    want=$((128 + $(kill -l $sig)))
    [ $status -eq $want ] || fail "exit status $status after SIG$sig (want $want)"
    no_working_files "after SIG$sig"
    echo "SIG$sig: status $status, working files deleted"
done
echo ok
