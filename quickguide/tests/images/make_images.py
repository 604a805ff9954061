#!/usr/bin/env python3
"""Writes the small PNG images of the test document into this folder.

The pixel values are fixed so that the tests can check decoding: run it again
only when the pictures are meant to change, and commit the PNG files."""
import os
import struct
import zlib


def png(path, width, height, channels, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
    colour_type = 6 if channels == 4 else 2

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
# Pixel (x, y) of the grids is (10 x, 20 y, 7); the two only differ in size.
png(os.path.join(here, "grid-96.png"), 4, 3, 3, lambda x, y: (10 * x, 20 * y, 7))
png(os.path.join(here, "grid-144.png"), 6, 5, 3, lambda x, y: (10 * x, 20 * y, 7))
# One row of four alphas 0, 64, 128, 255 over the colour (200, 100, 50), and a
# second row fully opaque.
alphas = [0, 64, 128, 255]
png(os.path.join(here, "alpha.png"), 4, 2, 4,
    lambda x, y: (200, 100, 50, alphas[x] if y == 0 else 255))
