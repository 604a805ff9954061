#!/usr/bin/env python3
"""Draws the programs' icons for the desktop (hicolor theme) as PNG files.

    python3 tools/images/make_app_icons.py data/icons

writes <folder>/hicolor/<n>x<n>/apps/veskblocks.png (the designer's logo, as
its window icon shows it) and m2200config.png (the configurator's gear, in
the colour of its window icon) at the sizes desktops look for. Needs nothing
beyond the Python standard library and no display. The files are kept in the
repository and installed by the build; run this again only after changing a
drawing.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_designer_images import (Image, diff, logo, sd_circle,  # noqa: E402
                                  sd_polygon, union, write_png)

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

GEAR_BLUE = (0x00, 0x75, 0xB7)


def gear(size):
    """Eight teeth around a ring, drawn in units of 1/48 of the side like
    the configurator's 48 x 48 window icon."""
    s = size / 48.0
    cx = cy = 24.0 * s
    teeth = []
    for k in range(8):
        a = math.radians(k * 45 + 12)
        ca, sa = math.cos(a), math.sin(a)

        def at(radial, tangential):
            return (cx + (radial * ca - tangential * sa) * s,
                    cy + (radial * sa + tangential * ca) * s)
        teeth.append(sd_polygon([at(12, -4.6), at(21.5, -3.2), at(21.5, 3.2), at(12, 4.6)]))
    shape = diff(union(sd_circle(cx, cy, 16.0 * s), *teeth), sd_circle(cx, cy, 6.5 * s))
    img = Image(size, size)
    img.paint(shape, GEAR_BLUE)
    return img


ICONS = (("veskblocks", logo), ("m2200config", gear))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/icons"
    for size in SIZES:
        folder = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        for name, draw in ICONS:
            write_png(os.path.join(folder, name + ".png"), draw(size), False)


if __name__ == "__main__":
    main()
