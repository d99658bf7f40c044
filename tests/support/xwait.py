#!/usr/bin/env python3
"""Waits until the program's window shows a state, taking screenshots with the
standard `xwd` tool until every condition holds on one of them or the
deadline passes. A loaded machine makes the program slow, not wrong: a test
waits for what it checks instead of sleeping a guessed time.

    xwait.py WINDOW SECONDS [--save FILE] [--settle] CONDITION...

Points are in the program's 640 x 480 picture, read at the middle of their
scaled pixel. Conditions:
    X,Y=RRGGBB        the point has that colour (within 8 a channel: the
                      palette's 6-bit registers scale to 8 bits)
    X,Y!RRGGBB        the point has another colour
    changed:FILE[:N]  at least N points of the picture (default 150) differ
                      from screenshot FILE: more than a blinking caret
--settle: once the conditions hold, also wait until two screenshots a
quarter second apart differ in fewer than 150 points (the drawing ended).
--save keeps the last screenshot. Exit status 1 at the deadline, with the
last values seen."""
import os
import struct
import subprocess
import sys
import tempfile
import time

CARET = 150


def load(data):
    hdr = struct.unpack(">25I", data[:100])
    header_size, width, height = hdr[0], hdr[4], hdr[5]
    byte_order, bpp, bpl, ncolors = hdr[7], hdr[11], hdr[12], hdr[19]
    if bpp != 32:
        raise SystemExit("xwait: only 32-bit screenshots are read")
    return {"w": width, "h": height, "bpl": bpl, "le": byte_order == 0,
            "px": data[header_size + ncolors * 12:]}


def offset(img, x, y):
    w, h = img["w"], img["h"]
    return (y * h // 480 + h // 960) * img["bpl"] + (x * w // 640 + w // 1280) * 4


def colour(img, x, y):
    o = offset(img, x, y)
    v = struct.unpack("<I" if img["le"] else ">I", img["px"][o:o + 4])[0]
    return (v >> 16) & 255, (v >> 8) & 255, v & 255


def near(c, hexcol):
    v = int(hexcol, 16)
    want = ((v >> 16) & 255, (v >> 8) & 255, v & 255)
    return all(abs(a - b) <= 8 for a, b in zip(c, want))


def differing(a, b):
    """How many picture points differ between two screenshots."""
    if (a["w"], a["h"]) != (b["w"], b["h"]):
        return 640 * 480
    n = 0
    for y in range(480):
        ra, rb = offset(a, 0, y), offset(b, 0, y)
        if a["px"][ra:ra + a["bpl"]] == b["px"][rb:rb + b["bpl"]]:
            continue
        for x in range(640):
            oa, ob = offset(a, x, y), offset(b, x, y)
            if a["px"][oa:oa + 4] != b["px"][ob:ob + 4]:
                n += 1
    return n


def shoot(win):
    r = subprocess.run(["xwd", "-id", win, "-silent"], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL)
    return r.stdout if r.returncode == 0 and len(r.stdout) > 100 else None


def check(img, cond, refs):
    """(holds, what was seen) for one condition."""
    if cond.startswith("changed:"):
        parts = cond.split(":")
        n = differing(img, refs[parts[1]])
        need = int(parts[2]) if len(parts) > 2 else CARET
        return n >= need, "%d points changed" % n
    sep = "=" if "=" in cond else "!"
    point, want = cond.split(sep)
    x, y = (int(t) for t in point.split(","))
    c = colour(img, x, y)
    seen = "%s is %02x%02x%02x" % (point, c[0], c[1], c[2])
    return near(c, want) == (sep == "="), seen


def main():
    args = sys.argv[1:]
    win, deadline = args[0], time.monotonic() + float(args[1])
    save, settle, conds = None, False, []
    rest = iter(args[2:])
    for a in rest:
        if a == "--save":
            save = next(rest)
        elif a == "--settle":
            settle = True
        else:
            conds.append(a)
    refs = {}
    for c in conds:
        if c.startswith("changed:"):
            path = c.split(":")[1]
            refs[path] = load(open(path, "rb").read())
    seen, raw, held, ok = [], None, None, False
    while not ok:
        shot = shoot(win)
        if shot:
            raw, img = shot, load(shot)
            results = [check(img, c, refs) for c in conds]
            seen = [s for _, s in results]
            if not all(r for r, _ in results):
                held = None
            elif not settle or (held is not None and differing(held, img) < CARET):
                ok = True
                break
            else:
                held = img
        if time.monotonic() > deadline:
            print("xwait: not seen in %s s: %s; last: %s" % (args[1], " ".join(conds), "; ".join(seen)))
            break
        time.sleep(0.25 if held is not None else 0.1)
    if save and raw:
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(save)))
        with os.fdopen(fd, "wb") as f:
            f.write(raw)
        os.replace(tmp, save)
    return 0 if ok else 1


sys.exit(main())
