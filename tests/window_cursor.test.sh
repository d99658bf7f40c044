#!/bin/bash
# A scripted session in the window: the mouse cursor (the driver's arrow) is
# drawn over the shown picture where the script put the pointer, and is not
# in the raster the script's screenshot writes.
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null && command -v xwd >/dev/null && command -v xdotool >/dev/null || { echo "skipped: no Xvfb/xwd/xdotool"; exit 77; }
work=$(mktemp -d)
trap 'kill $prog $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/xvfb.sh"
start_xvfb
cd "$work"
# Paced to real time in the window: the pointer stands still from about 2.5 s
# to about 8 s.
printf 'wait 40\nmove 150 200\nshot raster.png\nwait 100\n' >script
KORVELIN_VIDEO=sdl KORVELIN_SCRIPT=script "$bin" >"$work/out" 2>"$work/err" &
prog=$!
wait_for_window
[ -n "$win" ] || { echo "FAIL: no KORVELIN window"; cat "$work/err"; exit 1; }
sleep 4.5
window_size "$win"
xwd -id "$win" -silent >"$work/win.xwd" || { echo "FAIL: xwd"; exit 1; }
px() { echo "$(( $1 * w / 640 + w / 1280 )),$(( $2 * h / 480 + h / 960 ))"; }
# The arrow's tip (hot spot 2, 1 of its 16 x 16 picture) is white, the pixel
# left of its fourth row is its black outline; beside it the pane's grey.
out=$(python3 "$here/support/xwdpix.py" "$work/win.xwd" "$(px 150 200)" "$(px 151 203)" "$(px 149 203)" "$(px 170 200)")
echo "$out"
col() { echo "$out" | sed -n "$1p" | awk '{print $2}'; }
[ "$(col 1)" = ffffff ] || { echo "FAIL: no white arrow tip at the pointer"; exit 1; }
[ "$(col 2)" = ffffff ] || { echo "FAIL: the arrow is not white inside"; exit 1; }
[ "$(col 3)" = 000000 ] || { echo "FAIL: the arrow has no black outline"; exit 1; }
[ "$(col 4)" != ffffff ] && [ "$(col 4)" != 000000 ] || { echo "FAIL: the cursor is larger than the arrow"; exit 1; }
wait $prog; status=$?
[ $status -eq 2 ] || { echo "FAIL: status $status, not 2, at the end of the script"; cat "$work/err"; exit 1; }
# The screenshot of the raster: the pane's grey under the pointer.
python3 - "$work/raster.png" <<'PY' || { echo "FAIL: the cursor is in the raster"; exit 1; }
import struct, sys, zlib
d = open(sys.argv[1], "rb").read()
i, idat = 8, b""
while i < len(d):
    n, = struct.unpack(">I", d[i:i + 4]); t = d[i + 4:i + 8]; c = d[i + 8:i + 8 + n]
    if t == b"IHDR": w, h, depth, ctype = struct.unpack(">IIBB", c[:10])
    if t == b"IDAT": idat += c
    i += 12 + n
raw = zlib.decompress(idat)
assert depth == 8 and ctype == 3, (depth, ctype)
# Undo the row filters: one byte a pixel.
rows, prev, pos = [], bytearray(w), 0
for y in range(h):
    f = raw[pos]; line = bytearray(raw[pos + 1:pos + 1 + w]); pos += 1 + w
    for x in range(w):
        a = line[x - 1] if x else 0; b = prev[x]; c = prev[x - 1] if x else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); prev = line
vals = [rows[y][x] for (x, y) in ((150, 200), (151, 203), (149, 203))]
print("raster under the pointer:", vals)
sys.exit(0 if vals == [7, 7, 7] else 1)
PY
echo "ok"
