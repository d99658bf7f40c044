#!/bin/bash
# Ctrl+C on the main screen puts the active pane's whole text on the
# clipboard as another program pastes it: UTF-8, the Greek escapes as their
# letters ((\mB) as (μB)), plain line ends. In a text field Ctrl+C is the
# field's, as before: the clipboard keeps what it had.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --run xdotool xdpyinfo python3
xpaste=$bindir/tests/xpaste
[ -x "$xpaste" ] || { echo "skipped: xpaste was not built"; exit 77; }
"$bin" >"$work/out" 2>"$work/err" &
prog=$!
window_ready
search_fe
idle
key Tab ctrl+c
"$xpaste" >"$work/copied" || fail "nothing on the clipboard after Ctrl+C"
python3 - "$work/copied" magne.out <<'PY' || fail "the clipboard does not hold pane 2's text"
import sys
got = open(sys.argv[1], "rb").read().decode("utf-8")
raw = open(sys.argv[2], "rb").read().replace(b"\r", b"").decode("cp437")
want = raw.replace("\\m", "\u03bc").replace("\\q", "\u03b8").replace("\\f", "\u03c6")
assert "\\" not in want, "an escape the test does not know"
for s in ("(\u03bcB)", "\u03b8", "\u03c6"):
    assert s in got, s
assert got == want, (len(got), len(want))
print("copied %d lines of pane 2" % got.count("\n"))
PY
# Pane 1, then Ctrl+C inside Search / Element's field: the clipboard still
# holds pane 2's text.
key Tab
alt s; key e ctrl+c Escape
"$xpaste" >"$work/after" || fail "the clipboard lost its text"
cmp -s "$work/copied" "$work/after" || fail "Ctrl+C in a text field changed the clipboard"
alt f; xdotool key x
await_exit || fail "File / Exit did not end the program"
[ $status -eq 0 ] || fail "status $status after File / Exit"
echo "ok"
