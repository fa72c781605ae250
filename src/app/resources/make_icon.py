#!/usr/bin/env python3
"""Draws the application icon (a card with a magnetic stripe and a chip) as 32x32 and 16x16 PNGs.

Run from this folder to regenerate icon-32.png and icon-16.png; uses only the standard library.
"""
import struct
import zlib

# A 16-colour palette is enough for a plain application picture.
BACKGROUND = (0, 0, 0, 0)
EDGE = (0, 0, 128, 255)
CARD = (0, 128, 255, 255)
STRIPE = (0, 0, 0, 255)
CHIP = (255, 255, 0, 255)
CHIP_LINE = (128, 128, 0, 255)
SHINE = (255, 255, 255, 255)


def draw(size):
    s = size / 32.0
    px = [[BACKGROUND] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(round(y0 * s), round(y1 * s)):
            for x in range(round(x0 * s), round(x1 * s)):
                if 0 <= x < size and 0 <= y < size:
                    px[y][x] = colour

    rect(1, 6, 31, 27, EDGE)        # card outline
    rect(2, 7, 30, 26, CARD)        # card face
    rect(2, 10, 30, 14, STRIPE)     # magnetic stripe
    rect(5, 17, 12, 23, CHIP)       # contact chip
    rect(8, 17, 9, 23, CHIP_LINE)
    rect(5, 20, 12, 21, CHIP_LINE)
    rect(15, 18, 27, 19, SHINE)     # printed lines
    rect(15, 21, 24, 22, SHINE)
    return px


def png(px):
    height, width = len(px), len(px[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    for size in (32, 16):
        with open(f"icon-{size}.png", "wb") as f:
            f.write(png(draw(size)))
