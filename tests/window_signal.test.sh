#!/bin/bash
# Signals to the program in its window, idle on the main screen once a
# compound was extracted, and while a second instance is refused: each
# signal ends it through the exit handler (status 128 + the signal) and the
# working files are deleted; the refused instance says so and ends with 1.
bin=$1
bindir=$(cd "$(dirname "$bin")" && pwd)
for t in Xvfb xwd xdotool xdpyinfo python3; do command -v $t >/dev/null || { echo "skipped: no $t"; exit 77; }; done
[ -f "$bindir/index.dbm" ] && [ -f "$bindir/kelp.dbm" ] || { echo "skipped: no sample database"; exit 77; }
work=$(mktemp -d)
prog=""
trap '[ -n "$prog" ] && kill -9 $prog 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/xvfb.sh"
start_xvfb
mkdir "$work/run"
cp "$bindir/index.dbm" "$bindir/kelp.dbm" "$work/run/"
cd "$work/run"
fail() { echo "FAIL: $*"; tail -5 "$work/err"; exit 1; }
run() { ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 KORVELIN_VIDEO=sdl "$bin" --dir . --db . >"$work/out$1" 2>"$work/err$1" & }

for sig in HUP TERM INT; do
    rm -f cryst.out magne.out refer.out
    run ""
    prog=$!
    wait_for_window || fail "no KORVELIN window"
    await_main || fail "no main screen"
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    idle
    alt s; key e f e Return Return Return
    await_files cryst.out magne.out refer.out || fail "no working files after the search"
    if [ $sig = HUP ]; then
        # A second instance in the same directory, while the first holds it.
        run 2
        first=$prog first_win=$win prog=$!
        # Its window, beside the first one's, shows the error until a key.
        win=""
        for i in $(seq $((wait_s * 10))); do
            win=$(xdotool search --name KORVELIN 2>/dev/null | grep -vx "$first_win" | head -1)
            [ -n "$win" ] && break
            sleep 0.1
        done
        [ -n "$win" ] || fail "the second instance opened no window"
        idle
        xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
        key Return
        await_exit || { kill -9 $prog; fail "the second instance did not end"; }
        st=$status prog=$first win=$first_win
        [ $st -eq 1 ] || fail "second instance: status $st"
        grep -q "in use" "$work/err2" || fail "second instance: nothing on stderr"
        [ -f cryst.out ] || fail "the second instance touched the first one's files"
    fi
    kill -$sig $prog
    await_exit || fail "SIG$sig did not end the program"
    prog=""
    want=$((128 + $(kill -l $sig)))
    [ $status -eq $want ] || fail "exit status $status after SIG$sig (want $want)"
    for f in cryst.out magne.out refer.out; do [ -f "$f" ] && fail "$f left after SIG$sig"; done
    echo "SIG$sig: status $status, working files deleted"
done
echo ok
