#!/bin/bash
# Signals to the program in its window, idle on the main screen once a
# compound was extracted, and while a second instance is refused: each
# signal ends it through the exit handler (status 128 + the signal) and the
# working files are deleted; the refused instance says so and ends with 1.
bin=$1
bindir=$(cd "$(dirname "$bin")" && pwd)
for t in Xvfb xdotool xdpyinfo; do command -v $t >/dev/null || { echo "skipped: no $t"; exit 77; }; done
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
alt() { xdotool keydown alt; sleep 0.1; xdotool key "$1"; sleep 0.05; xdotool keyup alt; sleep 0.5; }
key() { for k in "$@"; do xdotool key "$k"; sleep 0.3; done; }
run() { ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 KORVELIN_VIDEO=sdl "$bin" --dir . --db . >"$work/out$1" 2>"$work/err$1" & }

for sig in HUP TERM INT; do
    rm -f cryst.out magne.out refer.out
    run ""
    prog=$!
    wait_for_window || fail "no KORVELIN window"
    sleep 2.5
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    sleep 0.3
    alt s; key e; xdotool type --delay 120 fe; sleep 0.3; key Return; sleep 0.5; key Return; sleep 0.5; key Return; sleep 1.5
    [ -f cryst.out ] && [ -f magne.out ] && [ -f refer.out ] || fail "no working files after the search"
    if [ $sig = HUP ]; then
        # A second instance in the same directory, while the first holds it.
        run 2
        second=$!
        for i in $(seq 100); do kill -0 $second 2>/dev/null || break; sleep 0.1; [ $i = 30 ] && xdotool key Return; done
        kill -0 $second 2>/dev/null && { kill -9 $second; fail "the second instance did not end"; }
        wait $second; st=$?
        [ $st -eq 1 ] || fail "second instance: status $st"
        grep -q "in use" "$work/err2" || fail "second instance: nothing on stderr"
        [ -f cryst.out ] || fail "the second instance touched the first one's files"
    fi
    kill -$sig $prog
    for i in $(seq 50); do kill -0 $prog 2>/dev/null || break; sleep 0.1; done
    kill -0 $prog 2>/dev/null && fail "SIG$sig did not end the program"
    wait $prog; status=$?; prog=""
    want=$((128 + $(kill -l $sig)))
    [ $status -eq $want ] || fail "exit status $status after SIG$sig (want $want)"
    for f in cryst.out magne.out refer.out; do [ -f "$f" ] && fail "$f left after SIG$sig"; done
    echo "SIG$sig: status $status, working files deleted"
done
echo ok
