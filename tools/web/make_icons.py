#!/usr/bin/env python3
"""Draws the page's home-screen icons: two dots of the game's palette joined by a line on the
background colour. Run once; the PNGs are kept with the page (src/host/web/page/icons)."""
import math
import struct
import sys
import zlib

BACKGROUND = (0x0F, 0x14, 0x20)
CELL = (0x16, 0x1C, 0x2B)
RED = (0xFF, 0x3B, 0x30)
BLUE = (0x2F, 0x7B, 0xFF)


def png(width, height, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(size):
    px = bytearray(size * size * 3)
    s = size / 512.0
    def cover(d, r):  # one pixel of anti-aliasing at the edge
        return max(0.0, min(1.0, r - d + 0.5))
    for y in range(size):
        for x in range(size):
            c = list(BACKGROUND)
            # the rounded board square, safe inside a maskable icon's circle
            inset = 96 * s
            if inset <= x <= size - inset and inset <= y <= size - inset:
                c = list(CELL)
            # each pair joined by a straight line down its column
            segs = [((150, 150), (150, 362), RED, 0), ((362, 150), (362, 362), BLUE, 1)]
            for (ax, ay), (bx, by), colour, _ in segs:
                ax, ay, bx, by = ax * s, ay * s, bx * s, by * s
                t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
                d = math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay)))
                k = cover(d, 26 * s)
                c = [round(c[i] * (1 - k) + colour[i] * k) for i in range(3)]
            for (cx, cy), colour in [((150 * s, 150 * s), RED), ((150 * s, 362 * s), RED),
                                     ((362 * s, 150 * s), BLUE), ((362 * s, 362 * s), BLUE)]:
                k = cover(math.hypot(x - cx, y - cy), 52 * s)
                c = [round(c[i] * (1 - k) + colour[i] * k) for i in range(3)]
            i = (y * size + x) * 3
            px[i:i + 3] = bytes(c)
    return png(size, size, px)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in (192, 512):
        with open(f"{out}/icon-{size}.png", "wb") as f:
            f.write(icon(size))
