#!/bin/bash
# A file of which nothing can be opened, named to the program as the
# desktop's double click names it: the window still opens, and pane 1 shows
# the notice naming the file and why, the same picture the program's own
# screenshot of that start holds.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --xclose xwd xdotool xdpyinfo python3
here=$(cd "$(dirname "$0")" && pwd)
sed 's/^_cell_angle_alpha 90$/_cell_angle_alpha 1e40/' "$here/fixtures/open/mnf2.mcif" >bad.mcif
grep -q 1e40 bad.mcif || fail "the fixture has no _cell_angle_alpha 90 to spoil"
mkdir tmp
export TMPDIR=$work/tmp
"$bin" --scale 1 --dir . bad.mcif >"$work/out" 2>"$work/err" &
prog=$!
window_ready
grep -q "korvelin: refused $work/bad.mcif: cell angle not within 0 to 180 degrees: 1e+40" "$work/err" ||
    fail "the refusal is not named on stderr"
printf 'Not imported:\n\nbad.mcif\n  cell angle not within 0 to 180\n  degrees: 1e+40\n' >want
cmp -s want import.out || fail "the notice's text: $(cat import.out)"
xwd -id "$win" -silent >"$work/window.xwd" || fail "xwd"
"$xclose" "$win"
await_exit || fail "closing the window did not end the program"
[ $status -eq 0 ] || fail "status $status after closing the window"
[ -z "$(ls -A tmp)" ] || fail "left in the temporary directory: $(ls -A tmp)"

# The same start headless, its screenshot taken once the About box is gone.
mkdir shot
printf 'wait 40\nshot notice.png\n' >script
(cd shot && KORVELIN_VIDEO=headless KORVELIN_SCRIPT=../script "$bin" --dir . ../bad.mcif \
    >/dev/null 2>&1)
[ -f shot/notice.png ] || fail "the headless start took no screenshot"
# Pane 1 and pane 2 as the window showed them: the notice, an empty pane
# (the middle aside, where the window draws the mouse's arrow).
python3 "$xvfb_support/xwdpng.py" "$work/window.xwd" shot/notice.png 0 20 315 479 ||
    fail "the window does not show the notice"
python3 "$xvfb_support/xwdpng.py" "$work/window.xwd" shot/notice.png 340 20 639 479 ||
    fail "the window's pane 2 is not the program's"
python3 - "$work/window.xwd" <<'PY' || fail "pane 1 shows no text"
import struct, sys
d = open(sys.argv[1], "rb").read(); h = struct.unpack(">25I", d[:100])
bpl, px = h[12], d[h[0] + h[19] * 12:]
black = sum(px[y * bpl + x * 4:y * bpl + x * 4 + 3] == b"\0\0\0" for y in range(40, 81) for x in range(10, 301))
sys.exit(0 if black > 50 else 1)
PY
echo "ok: the window opened on a refused file, with the notice"
