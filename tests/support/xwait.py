#!/usr/bin/env python3
"""Waits until the program's window shows a state, taking screenshots with the
standard `xwd` tool until every condition holds on one of them or the
deadline passes. A loaded machine makes the program slow, not wrong: a test
waits for what it checks instead of sleeping a guessed time.

    xwait.py WINDOW SECONDS [--save FILE] CONDITION...

Points are in the program's 640 x 480 picture, read at the middle of their
scaled pixel. Conditions:
    X,Y=RRGGBB        the point has that colour (within 8 a channel: the
                      palette's 6-bit registers scale to 8 bits)
    X,Y!RRGGBB        the point has another colour
--save keeps the last screenshot. Exit status 1 at the deadline, with the
last colours seen."""
import os
import struct
import subprocess
import sys
import tempfile
import time


def colour(data, x, y):
    hdr = struct.unpack(">25I", data[:100])
    header_size, w, h = hdr[0], hdr[4], hdr[5]
    byte_order, bpp, bpl, ncolors = hdr[7], hdr[11], hdr[12], hdr[19]
    if bpp != 32:
        raise SystemExit("xwait: only 32-bit screenshots are read")
    o = header_size + ncolors * 12 + (y * h // 480 + h // 960) * bpl + (x * w // 640 + w // 1280) * 4
    v = struct.unpack("<I" if byte_order == 0 else ">I", data[o:o + 4])[0]
    return (v >> 16) & 255, (v >> 8) & 255, v & 255


def check(data, cond):
    """(holds, what was seen) for one condition."""
    sep = "=" if "=" in cond else "!"
    point, want = cond.split(sep)
    x, y = (int(t) for t in point.split(","))
    c = colour(data, x, y)
    v = int(want, 16)
    near = all(abs(a - b) <= 8 for a, b in zip(c, ((v >> 16) & 255, (v >> 8) & 255, v & 255)))
    return near == (sep == "="), "%s is %02x%02x%02x" % (point, c[0], c[1], c[2])


def shoot(win):
    r = subprocess.run(["xwd", "-id", win, "-silent"], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL)
    return r.stdout if r.returncode == 0 and len(r.stdout) > 100 else None


def main():
    args = sys.argv[1:]
    win, deadline = args[0], time.monotonic() + float(args[1])
    save, conds = None, []
    rest = iter(args[2:])
    for a in rest:
        if a == "--save":
            save = next(rest)
        else:
            conds.append(a)
    seen, raw, ok = [], None, False
    while True:
        shot = shoot(win)
        if shot:
            raw = shot
            results = [check(shot, c) for c in conds]
            seen = [s for _, s in results]
            ok = all(r for r, _ in results)
            if ok:
                break
        if time.monotonic() > deadline:
            print("xwait: not seen in %s s: %s; last: %s" % (args[1], " ".join(conds), "; ".join(seen)))
            break
        time.sleep(0.1)
    if save and raw:
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(save)))
        with os.fdopen(fd, "wb") as f:
            f.write(raw)
        os.replace(tmp, save)
    return 0 if ok else 1


sys.exit(main())
