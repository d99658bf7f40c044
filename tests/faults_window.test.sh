#!/bin/bash
# The window closed in the middle of a dialog, once a compound was
# extracted: the program ends through its exit handler (status 0) and the
# working files are deleted.
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
bindir=$(cd "$(dirname "$bin")" && pwd)
xclose=$bindir/tests/xclose
for t in Xvfb xwd xdotool xdpyinfo python3; do command -v $t >/dev/null || { echo "skipped: no $t"; exit 77; }; done
[ -x "$xclose" ] || { echo "skipped: xclose was not built"; exit 77; }
[ -f "$bindir/index.dbm" ] && [ -f "$bindir/kelp.dbm" ] || { echo "skipped: no sample database"; exit 77; }
work=$(mktemp -d)
prog=""
trap '[ -n "$prog" ] && kill $prog 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/xvfb.sh"
start_xvfb
mkdir "$work/run"
cp "$bindir/index.dbm" "$bindir/kelp.dbm" "$work/run/"
cd "$work/run"
fail() { echo "FAIL: $*"; tail -5 "$work/err"; exit 1; }

for dialog in browse element help; do
    rm -f cryst.out magne.out refer.out
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 KORVELIN_VIDEO=sdl "$bin" >"$work/out" 2>"$work/err" &
    prog=$!
    wait_for_window
    [ -n "$win" ] || fail "no KORVELIN window"
    await_main || fail "no main screen"
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    idle
    # Search / Element "fe", the first compound and phase.
    alt s; key e f e Return Return Return
    await_files cryst.out magne.out refer.out || fail "no working files after the search"
    case $dialog in
        browse) alt s; key b ;;           # a list dialog
        element) alt s; key e ;;          # the input dialog
        help) alt h; key i ;;             # the help box
    esac
    "$xclose" "$win"
    await_exit || fail "closing the window in the $dialog dialog did not end the program"
    prog=""
    [ $status -eq 0 ] || fail "exit status $status after closing the window in the $dialog dialog"
    for f in cryst.out magne.out refer.out; do [ -f "$f" ] && fail "$f left after closing the window in the $dialog dialog"; done
    echo "$dialog: closed, status 0, working files deleted"
done
echo ok
