#!/bin/bash
# A scripted session in the window: the mouse cursor (the driver's arrow) is
# drawn over the shown picture where the script put the pointer, and is not
# in the raster the script's screenshot writes.
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
xclose=$(dirname "$bin")/tests/xclose
for t in Xvfb xwd xdotool xdpyinfo python3; do command -v $t >/dev/null || { echo "skipped: no $t"; exit 77; }; done
[ -x "$xclose" ] || { echo "skipped: xclose was not built"; exit 77; }
work=$(mktemp -d)
trap 'kill $prog $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/xvfb.sh"
start_xvfb
cd "$work"
# Paced to real time in the window: the pointer stands still from about 2 s
# on, until the window is closed.
printf 'wait 40\nmove 150 200\nshot raster.png\nwait 5000\n' >script
KORVELIN_VIDEO=sdl KORVELIN_SCRIPT=script "$bin" >"$work/out" 2>"$work/err" &
prog=$!
wait_for_window
[ -n "$win" ] || { echo "FAIL: no KORVELIN window"; cat "$work/err"; exit 1; }
# The arrow's tip (hot spot 2, 1 of its 16 x 16 picture) is white, the pixel
# left of its fourth row is its black outline; beside it the pane's grey.
await 150,200=ffffff || { echo "FAIL: no white arrow tip at the pointer"; exit 1; }
# Once it shows, the rest of the arrow in the same picture.
now() { python3 "$here/support/xwait.py" "$win" 0 "$@"; }
now 151,203=ffffff || { echo "FAIL: the arrow is not white inside"; exit 1; }
now 149,203=000000 || { echo "FAIL: the arrow has no black outline"; exit 1; }
now 170,200!ffffff 170,200!000000 || { echo "FAIL: the cursor is larger than the arrow"; exit 1; }
await_files raster.png || { echo "FAIL: the script wrote no screenshot"; exit 1; }
"$xclose" "$win"
await_exit || { echo "FAIL: closing the window did not end the program"; exit 1; }
[ $status -eq 0 ] || { echo "FAIL: status $status after closing the window"; cat "$work/err"; exit 1; }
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
