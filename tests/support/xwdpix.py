#!/usr/bin/env python3
"""Reads an XWD screenshot (as the standard `xwd` tool writes it) and prints
the RGB colour of each pixel asked for: xwdpix.py FILE X,Y [X,Y ...]."""
import struct
import sys

def load(path):
    data = open(path, "rb").read()
    hdr = struct.unpack(">25I", data[:100])
    header_size, _version, _fmt, depth, width, height = hdr[0:6]
    byte_order, bitmap_unit, bitmap_bit_order, bitmap_pad, bpp, bpl = hdr[7:13]
    ncolors = hdr[19]
    pixels = data[header_size + ncolors * 12:]
    return width, height, bpp, bpl, byte_order, pixels

def pixel(img, x, y):
    width, height, bpp, bpl, byte_order, pixels = img
    if bpp != 32:
        raise SystemExit("xwdpix: only 32-bit screenshots are read")
    off = y * bpl + x * 4
    v = struct.unpack("<I" if byte_order == 0 else ">I", pixels[off:off + 4])[0]
    return (v >> 16) & 255, (v >> 8) & 255, v & 255

img = load(sys.argv[1])
for arg in sys.argv[2:]:
    x, y = (int(t) for t in arg.split(","))
    print("%d,%d %02x%02x%02x" % ((x, y) + pixel(img, x, y)))
