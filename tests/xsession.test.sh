#!/bin/bash
# A whole session in the real window under Xvfb, driven only through X input
# (xdotool): a search, the crystal text scrolled, both viewers with a dump
# each, a print to a file, the help pages and File / Exit. It checks the
# window's pixels (xwd), the PCX files, the printed bytes and the exit.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --run xwd xdotool xdpyinfo python3
fail() { echo "FAIL: $*"; [ -n "${XSESSION_KEEP:-}" ] && cp "$work/win.xwd" "$XSESSION_KEEP/"; tail -5 "$work/err" 2>/dev/null; exit 1; }

KORVELIN_PRINTER="$work/printed" "$bin" >"$work/out" 2>"$work/err" &
prog=$!
window_ready
window_size "$win"

# Each key below goes once the program has taken the one before (idle).
# Pixels of the 640 x 480 picture, read from the window scaled as it is.
shot() { xwd -id "$win" -silent >"$work/win.xwd" || fail "xwd"; }
pts() { local a=""; while [ $# -ge 2 ]; do a="$a $(( $1 * w / 640 + w / 1280 )),$(( $2 * h / 480 + h / 960 ))"; shift 2; done; echo $a; }
colours() { xwd_colours "$work/win.xwd" $(pts "$@"); }
is() { await "$1,$2=$3" || fail "$4"; }
# How many points of a grid over a rectangle have colour $5 (rrggbb).
count() {
    local x y a=()
    for ((y = $2; y <= $4; y += 4)); do for ((x = $1; x <= $3; x += 4)); do a+=($x $y); done; done
    colours "${a[@]}" | grep -c "^$5\$"
}

shot
is 319 300 00aaaa "main screen background"
is 150 300 aaaaaa "pane 1 face"

# Search / Element "fe": the first compound (Fe2 O3) and its first phase.
search_fe
shot
text1=$(count 8 36 311 120 000000)
[ "$text1" -gt 20 ] || fail "no crystal text in pane 1 ($text1 dark points)"
# The top three text lines of pane 1, as a fingerprint of their pixels.
top_lines() {
    local x y a=()
    for ((y = 36; y <= 64; y += 1)); do for ((x = 8; x <= 311; x += 2)); do a+=($x $y); done; done
    colours "${a[@]}" | md5sum
}
top_before=$(top_lines)

# The crystal text scrolls by ten lines.
key Down
shot
[ "$top_before" != "$(top_lines)" ] || fail "scrolling did not move the text"

# Tab: pane 2 active; Window / Cryst struct there, rotated, dumped.
key Tab
alt w; key s
key Right Right Up
shot
dark=$(count 330 60 625 440 000000)
[ "$dark" -gt 500 ] || fail "the crystal viewer's black pane is missing ($dark points)"
grey=$(count 8 36 311 466 aaaaaa)
[ "$grey" -gt 2000 ] || fail "pane 1 lost its text face beside the viewer ($grey points)"
key d
key Escape

# Window / Magn struct in pane 2, dumped.
alt w; key g
shot
dark=$(count 330 60 625 440 000000)
[ "$dark" -gt 500 ] || fail "the magnetic viewer's black pane is missing ($dark points)"
key d
key Escape

# The dumps: a 16-colour PCX of the pane's 306 x 433 pixels each.
for f in crys10.pcx magn10.pcx; do
    [ -f "$f" ] || fail "no $f (found: $(ls))"
    python3 - "$f" <<'PY' || fail "$f is not the pane's picture"
import struct, sys
d = open(sys.argv[1], 'rb').read()
mark, ver, enc, bpp = d[0], d[1], d[2], d[3]
x0, y0, x1, y1 = struct.unpack('<4H', d[4:12])
planes, bpl = d[65], struct.unpack('<H', d[66:68])[0]
ok = mark == 10 and enc == 1 and bpp == 1 and planes == 4 and (x1 - x0 + 1, y1 - y0 + 1) == (306, 433) and bpl == 39
# Decode: 433 rows of four planes; the picture is mostly black with colour.
rows, i, out = 0, 128, bytearray()
while i < len(d) and len(out) < 433 * 4 * 39:
    b = d[i]; i += 1
    if b >= 0xC0:
        out += bytes([d[i]]) * (b & 0x3F); i += 1
    else:
        out.append(b)
ok = ok and len(out) >= 433 * 4 * 39 and any(out)
sys.exit(0 if ok else 1)
PY
done

# Tab back to the crystal text; File / Print, OK: its bytes and a form feed.
key Tab
alt f; key p Return
await_files "$work/printed" || fail "nothing printed"
# The job is written at the printer's pace: its bytes, once all came.
printed() {
    python3 - "$work/printed" cryst.out <<'PY'
import sys
p = open(sys.argv[1], 'rb').read().replace(b'\r', b'')
c = open(sys.argv[2], 'rb').read().replace(b'\r', b'')
sys.exit(0 if p == c + b'\f' or p == c + b'\n\f' else 1)
PY
}
poll printed || fail "the printed bytes are not the crystal text and a form feed"

# Help / Index: the box over the panes, and its next page differs.
alt h; key i
shot
# The box covers the cyan gap between the panes with its grey face.
gap=$(count 316 80 322 230 00aaaa)
[ "$gap" -eq 0 ] || fail "the help box does not cover the gap between the panes ($gap cyan points)"
face=$(count 160 80 480 230 aaaaaa)
[ "$face" -gt 300 ] || fail "no help box face ($face grey points)"
page1=$(count 160 80 480 230 000000)
key greater
shot
page2=$(count 160 80 480 230 000000)
[ "$page1" -gt 50 ] && [ "$page1" != "$page2" ] || fail "help pages ($page1, $page2 dark points)"
key Escape
is 319 300 00aaaa "the help box gone"

# File / Exit: status 0, the working files deleted, the dumps kept.
alt f; key x
await_exit || fail "File / Exit did not end the program"
[ $status -eq 0 ] || fail "exit status $status"
no_working_files "after exit"
[ -f crys10.pcx ] && [ -f magn10.pcx ] || fail "the dumps are gone"
echo ok
