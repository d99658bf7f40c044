#!/bin/bash
# A scripted session in the window: the mouse cursor (the driver's arrow) is
# drawn over the shown picture where the script put the pointer, and is not
# in the raster the script's screenshot writes.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --xclose xwd xdotool xdpyinfo python3
# Paced to real time in the window: the pointer stands still from about 2 s
# on, until the window is closed.
printf 'wait 40\nmove 150 200\nshot raster.png\nwait 5000\n' >script
KORVELIN_SCRIPT=script "$bin" >"$work/out" 2>"$work/err" &
prog=$!
wait_for_window || fail "no KORVELIN window"
# The arrow's tip (hot spot 2, 1 of its 16 x 16 picture) is white, the pixel
# left of its fourth row is its black outline; beside it the pane's grey.
await 150,200=ffffff || fail "no white arrow tip at the pointer"
# Once it shows, the rest of the arrow in the same picture.
now() { python3 "$xvfb_support/xwait.py" "$win" 0 "$@"; }
now 151,203=ffffff || fail "the arrow is not white inside"
now 149,203=000000 || fail "the arrow has no black outline"
now 170,200!ffffff 170,200!000000 || fail "the cursor is larger than the arrow"
await_files raster.png || fail "the script wrote no screenshot"
"$xclose" "$win"
await_exit || fail "closing the window did not end the program"
[ $status -eq 0 ] || fail "status $status after closing the window"
# The screenshot of the raster: the pane's grey under the pointer.
python3 - "$work/raster.png" <<'PY' || fail "the cursor is in the raster"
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
