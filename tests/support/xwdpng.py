#!/usr/bin/env python3
"""Whether the window's screenshot shows what the program's own screenshot
holds in a rectangle of the 640 x 480 picture:

    xwdpng.py WINDOW.xwd SHOT.png X1 Y1 X2 Y2

The window may be scaled: each point of the picture is read at the middle of
its scaled pixel, and a colour may be 8 a channel off (the palette's 6-bit
registers scale to 8 bits). The PNG is the program's: 8-bit indexed colour.
Exit status 1 with the first point that differs."""
import struct
import sys
import zlib


def xwd(path):
    d = open(path, "rb").read()
    h = struct.unpack(">25I", d[:100])
    header, w, ht, order, bpp, bpl, ncolors = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
    if bpp != 32:
        raise SystemExit("xwdpng: only 32-bit screenshots are read")
    px = d[header + ncolors * 12:]

    def at(x, y):
        o = (y * ht // 480 + ht // 960) * bpl + (x * w // 640 + w // 1280) * 4
        v = struct.unpack("<I" if order == 0 else ">I", px[o:o + 4])[0]
        return (v >> 16) & 255, (v >> 8) & 255, v & 255

    return at


def png(path):
    d = open(path, "rb").read()
    i, idat, pal = 8, b"", b""
    while i < len(d):
        n, = struct.unpack(">I", d[i:i + 4])
        t, c = d[i + 4:i + 8], d[i + 8:i + 8 + n]
        if t == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", c[:10])
        elif t == b"PLTE":
            pal = c
        elif t == b"IDAT":
            idat += c
        i += 12 + n
    if depth != 8 or ctype != 3:
        raise SystemExit("xwdpng: only 8-bit indexed PNGs are read")
    raw = zlib.decompress(idat)
    rows, prev, pos = [], bytearray(w), 0
    for _ in range(h):
        f = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + w])
        pos += 1 + w
        for x in range(w):
            a = line[x - 1] if x else 0
            b = prev[x]
            c = prev[x - 1] if x else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return lambda x, y: tuple(pal[3 * rows[y][x]:3 * rows[y][x] + 3])


window, shot = xwd(sys.argv[1]), png(sys.argv[2])
x1, y1, x2, y2 = map(int, sys.argv[3:7])
for y in range(y1, y2 + 1):
    for x in range(x1, x2 + 1):
        a, b = window(x, y), shot(x, y)
        if any(abs(p - q) > 8 for p, q in zip(a, b)):
            print("xwdpng: %d,%d is %02x%02x%02x in the window, %02x%02x%02x in the shot"
                  % ((x, y) + a + b))
            sys.exit(1)
