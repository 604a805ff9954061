#!/usr/bin/env python3
"""Draws the help window's images and writes them as PNG files.

    python3 tools/images/make_quickguide_images.py quickguide/images

- qg_icon.png (32 x 32): the window icon, a dark question mark;
- qg_contents.png (25 x 25): the contents button, a blue disc with a white
  list symbol;
- qg_history.png (25 x 25): the history button, a blue disc with white
  circular arrows.

All have an alpha channel. The shapes and the PNG writer are the designer
images' (make_designer_images.py); the files are kept in the repository and
the build only compiles them in, so run this again only after changing a
drawing below.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_designer_images as art  # noqa: E402

DARK = (52, 60, 72)


def icon():
    img = art.Image(32, 32)
    hook = art.sd_ring_arc(16, 11, 7, 5.2, lambda a: not (50 < a < 180))
    stem = art.sd_polyline([(20.0, 16.4), (16, 19.5), (16, 22.5)], 2.6)
    dot = art.sd_circle(16, 28, 2.8)
    art.outlined(img, art.union(hook, stem, dot), DARK, art.shade(DARK, 0.6), 0.8)
    return img


def disc(img):
    art.outlined(img, art.sd_circle(12.5, 12.5, 11.8), art.BLUE, art.shade(art.BLUE, 0.62), 1.2)


def contents():
    img = art.Image(25, 25)
    disc(img)
    marks = []
    for y in (8.0, 12.5, 17.0):
        marks.append(art.sd_circle(7.5, y, 1.3))
        marks.append(art.sd_segment(10.5, y, 17.5, y, 0.95))
    img.paint(art.union(*marks), art.WHITE)
    return img


def arrow_head(cx, cy, radius, angle, size):
    """A triangle on the circle at the given angle (degrees, y down),
    pointing counter-clockwise along it."""
    a = math.radians(angle)
    px, py = cx + radius * math.cos(a), cy + radius * math.sin(a)
    tx, ty = math.sin(a), -math.cos(a)   # counter-clockwise tangent
    nx, ny = math.cos(a), math.sin(a)
    return art.sd_polygon([(px + tx * size * 1.2, py + ty * size * 1.2),
                           (px - nx * size, py - ny * size),
                           (px + nx * size, py + ny * size)])


def history():
    img = art.Image(25, 25)
    disc(img)
    cx = cy = 12.5
    r = 5.8
    # Two arcs chasing each other counter-clockwise: going back.
    upper = art.sd_ring_arc(cx, cy, r, 2.2, lambda a: -150 < a < -10)
    lower = art.sd_ring_arc(cx, cy, r, 2.2, lambda a: 30 < a < 170)
    heads = art.union(arrow_head(cx, cy, r, -150, 3.2), arrow_head(cx, cy, r, 30, 3.2))
    img.paint(art.union(upper, lower, heads), art.WHITE)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "quickguide/images"
    os.makedirs(out, exist_ok=True)
    for name, fn in (("qg_icon", icon), ("qg_contents", contents), ("qg_history", history)):
        art.write_png(os.path.join(out, name + ".png"), fn(), False)


if __name__ == "__main__":
    main()
