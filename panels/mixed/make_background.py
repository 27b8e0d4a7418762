#!/usr/bin/env python3
"""Writes background.bmp, the mixed panel's window picture: 512 x 300, 8 bits
per pixel, drawn at twice its size under a 1024 x 600 window. A grey panel
with two raised plates behind the gauge groups, screws at their corners, and
a pure black glareshield strip along the top: the simulator's see-through
colour, where the window's own paint shows."""
import struct
import sys

W, H = 512, 300
palette = []
index = {}


def colour(rgb):
    if rgb not in index:
        index[rgb] = len(palette)
        palette.append(rgb)
    return index[rgb]


def shade(base, t):  # a vertical fall-off, lighter at the top, in 12 steps
    step = round(t * 11)
    return tuple(max(0, min(255, c + 12 - 2 * step)) for c in base)


pixels = [[0] * W for _ in range(H)]
plates = [(6, 14, 358, 266), (362, 14, 506, 266)]
for y in range(H):
    for x in range(W):
        if y < 10:
            rgb = (0, 0, 0)
        elif y >= 276:
            rgb = (34, 36, 40)  # the lower sill
        else:
            rgb = shade((52, 55, 60), y / H)
            for (x0, y0, x1, y1) in plates:
                if x0 <= x < x1 and y0 <= y < y1:
                    edge = x in (x0, x1 - 1) or y in (y0, y1 - 1)
                    rgb = (96, 100, 108) if edge else shade((70, 74, 80), (y - y0) / (y1 - y0))
                    for (sx, sy) in ((x0 + 5, y0 + 5), (x1 - 6, y0 + 5), (x0 + 5, y1 - 6), (x1 - 6, y1 - 6)):
                        d = (x - sx) ** 2 + (y - sy) ** 2
                        if d <= 4:
                            rgb = (150, 154, 160) if d <= 1 else (40, 42, 46)
        pixels[y][x] = colour(rgb)

assert len(palette) <= 256
stride = (W + 3) & ~3
rows = b"".join(bytes(pixels[y]) + b"\0" * (stride - W) for y in reversed(range(H)))
pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(rows), 2835, 2835, len(palette), 0)
offset = 14 + len(info) + len(pal)
head = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
out = sys.argv[1] if len(sys.argv) > 1 else "background.bmp"
with open(out, "wb") as f:
    f.write(head + info + pal + rows)
