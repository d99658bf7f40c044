#!/bin/bash
# Files dropped on the window by an XDND sender, as a file manager drops
# them: the structure file opens in place of the database (its cell in the
# crystal text, the picture of pane 1 a compound's text), the other file is
# refused with its reason on stderr and in pane 2, and the program goes on.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --run xdotool xdpyinfo xwd python3
py=""
for p in /usr/bin/python3 python3; do "$p" -c 'import Xlib' 2>/dev/null && { py=$p; break; }; done
[ -n "$py" ] || { echo "skipped: no python3 with Xlib (python3-xlib)"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
# A cell no compound of the sample has, in a name with a blank (escaped in
# the URI).
sed 's/^\(_cell_length_[ab]\) 4.8736(3)/\1 4.9100(3)/' "$here/fixtures/open/mnf2.mcif" >"$work/wide cell.mcif"
echo "not a structure" >"$work/notes.txt"
"$bin" --dir . --db . >"$work/out" 2>"$work/err" &
prog=$!
window_ready
"$py" "$here/support/xdnd_send.py" "$win" "$work/wide cell.mcif" "$work/notes.txt" ||
    fail "the window did not take the drop"
opened() { grep -q "a=4.91 b=4.91" cryst.out 2>/dev/null && [ -f import.out ]; }
poll opened || fail "the dropped file did not open"
idle
grep -q "korvelin: refused $work/notes.txt: not a .mcif or .cif file" "$work/err" ||
    fail "the refused file is not named with its reason on stderr"
grep -q "not a .mcif or .cif file" import.out || fail "the refusal is not in the pane's text"
kill -TERM $prog
await_exit || fail "the program did not end at SIGTERM"
[ $status -eq 143 ] || fail "status $status after SIGTERM"
echo "ok: a drop over XDND opened the file and refused the other"
