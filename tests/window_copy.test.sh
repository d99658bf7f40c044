#!/bin/bash
# Ctrl+C on the main screen puts the active pane's whole text on the
# clipboard as another program pastes it: UTF-8, the Greek escapes as their
# letters ((\mB) as (μB)), plain line ends. In a viewer it copies the text
# of what the viewer shows. In a text field Ctrl+C is the field's, as
# before: the clipboard keeps what it had.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --run xdotool xdpyinfo python3
xpaste=$bindir/tests/xpaste
[ -x "$xpaste" ] || { echo "skipped: xpaste was not built"; exit 77; }
# The clipboard's text against working file $2 of the program, as $1.
holds() {
    "$xpaste" >"$work/copied" || { fail "nothing on the clipboard after Ctrl+C $1"; return; }
    python3 - "$work/copied" "$2" <<'PY' || fail "the clipboard does not hold $2's text after Ctrl+C $1"
import sys
got = open(sys.argv[1], "rb").read().decode("utf-8")
raw = open(sys.argv[2], "rb").read().replace(b"\r", b"").decode("cp437")
want = raw.replace("\\m", "\u03bc").replace("\\q", "\u03b8").replace("\\f", "\u03c6")
want = want.replace("\\a", "\u03b1").replace("\\b", "\u03b2").replace("\\g", "\u03b3")
assert "\\" not in want, "an escape the test does not know"
if sys.argv[2] == "magne.out":
    for s in ("(\u03bcB)", "\u03b8", "\u03c6"):
        assert s in got, s
assert got == want, (len(got), len(want))
print("copied %d lines of %s" % (got.count("\n"), sys.argv[2]))
PY
}
"$bin" >"$work/out" 2>"$work/err" &
prog=$!
window_ready
search_fe
idle
key Tab ctrl+c
holds "in pane 2" magne.out
cp "$work/copied" "$work/pane2"
# Pane 1, then Ctrl+C inside Search / Element's field: the clipboard still
# holds pane 2's text.
key Tab
alt s; key e ctrl+c Escape
"$xpaste" >"$work/after" || fail "the clipboard lost its text"
cmp -s "$work/pane2" "$work/after" || fail "Ctrl+C in a text field changed the clipboard"
# A viewer in pane 1, the crystal text's pane: the text of what it shows,
# the crystal text and then the magnetic one (each unlike the clipboard's
# text before it).
alt w; key s ctrl+c
holds "in the crystal viewer" cryst.out
key Escape
alt w; key g ctrl+c
holds "in the magnetic viewer" magne.out
key Escape
alt f; xdotool key x
await_exit || fail "File / Exit did not end the program"
[ $status -eq 0 ] || fail "status $status after File / Exit"
echo "ok"
