#!/usr/bin/env python3
"""Draws the blocks designer's images and writes them as PNG and XPM files.

    python3 tools/images/make_designer_images.py designer/images

Needs nothing beyond the Python standard library and no display. The files
it writes are kept in the repository; the build only compiles them in, so
run this again only after changing a drawing below.

Shapes are signed distance functions (negative inside, in pixels), sampled
at pixel centres:
- block pictures (palette pictures, faces, tails, marks, focus frames) are
  RGBA with alpha 255 everywhere and pure black as the transparent colour,
  so their edges are hard and nothing drawn is pure black;
- tool bar and button images are anti-aliased with a real alpha channel;
- the window and About icons are XPM.
"""

import math
import os
import struct
import sys
import zlib

# --------------------------------------------------------------------------
# Signed distance functions


def sd_box(x0, y0, x1, y1, r=(0, 0, 0, 0)):
    """Rectangle [x0,x1) x [y0,y1) with corner radii (top-left, top-right,
    bottom-right, bottom-left)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2

    def f(x, y):
        px, py = x - cx, y - cy
        if px < 0:
            rad = r[0] if py < 0 else r[3]
        else:
            rad = r[1] if py < 0 else r[2]
        qx = abs(px) - hw + rad
        qy = abs(py) - hh + rad
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - rad
    return f


def sd_circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def sd_segment(ax, ay, bx, by, radius):
    def f(x, y):
        pax, pay, bax, bay = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (pax * bax + pay * bay) / (bax * bax + bay * bay)))
        return math.hypot(pax - bax * h, pay - bay * h) - radius
    return f


def sd_polyline(points, radius):
    return union(*[sd_segment(*points[i], *points[i + 1], radius)
                   for i in range(len(points) - 1)])


def sd_polygon(points):
    n = len(points)

    def f(x, y):
        d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = points[i]
            vjx, vjy = points[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * h, wy - ey * h
            d = min(d, bx * bx + by * by)
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return f


def sd_ring_arc(cx, cy, radius, thickness, keep):
    """Ring of the given middle radius, kept where keep(angle in degrees,
    -180..180, y pointing down) is true; ends are round."""
    def f(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx))
        if keep(a):
            return abs(math.hypot(x - cx, y - cy) - radius) - thickness / 2
        return 1e9
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def diff(a, *bs):
    return lambda x, y: max([a(x, y)] + [-b(x, y) for b in bs])


def inter(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def shift(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def mirror_x(f, width):
    return lambda x, y: f(width - x, y)


# --------------------------------------------------------------------------
# Colours

def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    return tuple(min(255.0, c[i] * f) for i in range(3))


def lighten(c, t):
    return mix(c, (255, 255, 255), t)


WHITE = (255, 255, 255)
EVENT = (211, 68, 62)
ACTION = (176, 112, 60)
FLOW = (52, 116, 196)
COMPUTE = (52, 150, 84)
FOCUS = (255, 206, 20)
WARNING = (255, 196, 0)
DARK = (40, 40, 40)

# --------------------------------------------------------------------------
# Images


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]

    def paint(self, sdf, colour, alpha=1.0):
        """Anti-aliased paint: source-over with coverage from the distance
        at the pixel centre. `colour` may be a function of (x, y)."""
        for y in range(self.h):
            row = self.px[y]
            for x in range(self.w):
                d = sdf(x + 0.5, y + 0.5)
                cov = max(0.0, min(1.0, 0.5 - d)) * alpha
                if cov <= 0:
                    continue
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                r, g, b, a = row[x]
                na = cov + a * (1 - cov)
                nc = [(c[i] * cov + (r, g, b)[i] * a * (1 - cov)) / na for i in range(3)]
                row[x] = (nc[0], nc[1], nc[2], na)

    def paint_solid(self, sdf, fill, outline, width=1.0):
        """Hard-edged paint for masked images: pixels whose centre lies
        inside get the outline colour within `width` of the edge, blending
        into the fill further in."""
        for y in range(self.h):
            row = self.px[y]
            for x in range(self.w):
                d = sdf(x + 0.5, y + 0.5)
                if d >= 0:
                    continue
                f = fill(x + 0.5, y + 0.5) if callable(fill) else fill
                t = -d - width + 0.5
                c = mix(outline, f, t)
                row[x] = (c[0], c[1], c[2], 1.0)

    def paint_glyph(self, sdf, colour):
        """Anti-aliased paint over opaque pixels only (keeps hard edges)."""
        for y in range(self.h):
            row = self.px[y]
            for x in range(self.w):
                if row[x][3] <= 0:
                    continue
                d = sdf(x + 0.5, y + 0.5)
                cov = max(0.0, min(1.0, 0.5 - d))
                if cov > 0:
                    c = mix(row[x][:3], colour, cov)
                    row[x] = (c[0], c[1], c[2], 1.0)

    def rgba_bytes(self, masked):
        out = []
        for row in self.px:
            line = bytearray()
            for r, g, b, a in row:
                if masked:
                    if a <= 0:
                        line += bytes((0, 0, 0, 255))
                        continue
                    rgb = [int(round(v)) for v in (r, g, b)]
                    if rgb == [0, 0, 0]:
                        rgb = [1, 1, 1]  # black is the transparent colour
                    line += bytes(rgb + [255])
                else:
                    line += bytes([int(round(r)), int(round(g)), int(round(b)),
                                   int(round(a * 255))])
            out.append(bytes(line))
        return out


def write_png(path, image, masked):
    rows = image.rgba_bytes(masked)
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", image.w, image.h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --------------------------------------------------------------------------
# Block pictures (160 x 32). Rows 0-25 are the block's row; rows 26-31 lie
# under the next block. Children start 8 pixels right and 26 down, so a
# block that holds children has its tab at x 20 (under its first child's
# notch), a plain block at x 12 (under its next sibling's notch). Columns
# 0-7 of rows 26-30 are the bar that encloses children; columns 115-133 are
# repeated to widen a face, so nothing but the right end may lie beyond 115.

INF = 1e4


def tab(x0, y0=26):
    return sd_polygon([(x0, y0 - 1), (x0 + 16, y0 - 1), (x0 + 13, y0 + 4), (x0 + 3, y0 + 4)])


def notch(x0):
    return sd_polygon([(x0, -5), (x0 + 16, -5), (x0 + 16, 0), (x0 + 13, 4),
                       (x0 + 3, 4), (x0, 0)])


BAR = sd_box(0, 26 - 1, 8, INF)


def event_body():
    body = sd_box(0, 0, 160, 26, (10, 0, 4, 0))
    bevel = sd_polygon([(150, -5), (165, -5), (165, 10)])
    return diff(body, bevel)


def plain_body():
    return diff(sd_box(0, 0, 160, 26, (4, 4, 4, 4)), notch(12))


def flow_body():
    return diff(sd_box(0, 0, 160, 26, (4, 4, 4, 0)), notch(12))


def else_body():
    # The else arm joins the bar of the "if" above it and takes the tab of
    # that if's last child in its notch.
    return union(diff(sd_box(0, 0, 160, 26, (0, 4, 4, 0)), notch(20)), sd_box(0, -INF, 8, 1))


SETS = {
    # name: (colour, body, whole outline incl. bar and tab, has second face)
    "event": (EVENT, event_body, lambda: union(event_body(), BAR, tab(20)), False),
    "action": (ACTION, plain_body, lambda: union(plain_body(), tab(12)), True),
    "flow": (FLOW, flow_body, lambda: union(flow_body(), BAR, tab(20)), True),
    "else": (FLOW, else_body, lambda: union(else_body(), BAR, tab(20)), True),
    "compute": (COMPUTE, plain_body, lambda: union(plain_body(), tab(12)), True),
}


def body_fill(colour):
    """Gentle vertical gradient in the block's row, flat below it (the bar
    strip is repeated downwards and must not change from row to row)."""
    top, bottom = lighten(colour, 0.12), shade(colour, 0.94)

    def f(x, y):
        if y >= 26:
            return colour
        return mix(top, bottom, y / 26)
    return f


def outline_of(colour):
    return shade(colour, 0.62)


def glyph(name):
    if name == "event":  # lightning
        return sd_polygon([(18.5, 5), (10, 15.5), (15, 15.5), (12.5, 23), (21.5, 11.5),
                           (16.5, 11.5), (19.5, 5)])
    if name == "action":  # play
        return sd_polygon([(11, 7.5), (21.5, 14), (11, 20.5)])
    if name == "flow":  # loop arrow
        arc = sd_ring_arc(15.5, 14, 5.5, 2.6, lambda a: not (-80 < a < -10))
        head = sd_polygon([(17.5, 5.5), (23.5, 8.5), (18.5, 13)])
        return union(arc, head)
    if name == "else":  # fork
        return union(
            sd_polyline([(8.5, 14), (14, 14), (21.5, 7.5)], 1.4),
            sd_polyline([(14, 14), (21.5, 20.5)], 1.4))
    # compute: sigma
    return sd_polyline([(21, 8), (11, 8), (16.5, 14), (11, 20), (21, 20)], 1.4)


def block_image(name, second, palette):
    colour, body, whole, _ = SETS[name]
    if second:
        colour = lighten(colour, 0.22)
    img = Image(160, 32)
    if palette:
        # The palette picture is a shorter block (20 rows), so the key drawn
        # at y 2 in the small font sits in its middle.
        block = whole()
        squeezed = lambda x, y: block(x, 26 + (y - 20) if y >= 20 else y * 26 / 20)
        shape = inter(squeezed, lambda x, y: y - 26)
        img.paint_solid(shape, body_fill(colour), outline_of(colour))
        g = glyph(name)
        img.paint_glyph(lambda x, y: g(15 + (x - 15) / 0.75, 14 + (y - 10) / 0.75) * 0.75, WHITE)
    else:
        img.paint_solid(whole(), body_fill(colour), outline_of(colour))
    return img


def flow_tail(second):
    colour = lighten(FLOW, 0.22) if second else FLOW
    shape = union(sd_box(0, 0, 100, 12, (0, 4, 4, 4)), sd_box(0, -INF, 8, 4), tab(12, 12))
    img = Image(160, 18)
    img.paint_solid(shape, colour, outline_of(colour))
    return img


def event_tail():
    shape = union(sd_box(0, 0, 21, 5, (0, 3, 3, 4)), sd_box(0, -INF, 8, 2))
    img = Image(21, 6)
    img.paint_solid(shape, EVENT, outline_of(EVENT))
    return img


def error_mark():
    tri = sd_polygon([(12.5, 1.5), (23.5, 21.5), (1.5, 21.5)])
    rounded = lambda x, y: tri(x, y) - 0.6
    img = Image(25, 23)
    img.paint_solid(rounded, lambda x, y: mix(lighten(WARNING, 0.35), WARNING, y / 22),
                    DARK, 1.3)
    img.paint_glyph(union(sd_segment(12.5, 8, 12.5, 14, 1.5), sd_circle(12.5, 17.8, 1.6)), DARK)
    return img


def insert_mark():
    colour = (255, 140, 0)
    shape = union(sd_box(4, 2, 160, 6, (2, 2, 2, 2)), sd_polygon([(0, 0), (7, 4), (0, 8)]))
    img = Image(160, 8)
    img.paint_solid(shape, colour, shade(colour, 0.7))
    return img


def focus_image(name):
    _, body, _, _ = SETS[name]
    row = body()
    if name == "else":
        row = diff(sd_box(0, 0, 160, 26, (0, 4, 4, 0)), notch(20))
    band = inter(row, lambda x, y: -row(x, y) - 2.5)
    img = Image(160, 32)
    img.paint_solid(band, FOCUS, shade(FOCUS, 0.9))
    return img


# --------------------------------------------------------------------------
# Tool bar images (48 x 48) and editor buttons (20 x 20), with alpha

BLUE = (44, 110, 196)
ORANGE = (240, 128, 24)
GREEN = (46, 160, 67)
RED = (214, 58, 52)
GREY = (108, 118, 132)
PAPER = (250, 251, 252)
FOLDER = (244, 184, 52)


def outlined(img, shape, fill, outline, width=2.0):
    img.paint(shape, outline)
    img.paint(lambda x, y: shape(x, y) + width, fill)


def tb_new():
    img = Image(48, 48)
    page = diff(sd_box(10, 4, 36, 44, (3, 3, 3, 3)), sd_polygon([(27, 3), (37, 3), (37, 13)]))
    outlined(img, page, PAPER, GREY)
    img.paint(sd_polygon([(26.5, 4), (36, 13.5), (26.5, 13.5)]), GREY)
    for y in (20, 26, 32):
        img.paint(sd_segment(16, y, 30, y, 1.0), lighten(GREY, 0.45))
    img.paint(sd_circle(35, 35, 10), WHITE)
    img.paint(sd_circle(35, 35, 8.5), GREEN)
    img.paint(union(sd_segment(35, 30.5, 35, 39.5, 1.6), sd_segment(30.5, 35, 39.5, 35, 1.6)), WHITE)
    return img


def tb_open():
    img = Image(48, 48)
    back = union(sd_box(5, 9, 21, 18, (3, 3, 0, 0)), sd_box(5, 13, 41, 40, (0, 3, 3, 3)))
    outlined(img, back, shade(FOLDER, 0.86), shade(FOLDER, 0.55))
    front = sd_polygon([(11, 20), (46, 20), (40, 40), (4, 40)])
    front_r = lambda x, y: front(x, y) - 1.0
    outlined(img, front_r, FOLDER, shade(FOLDER, 0.6))
    return img


def tb_save():
    img = Image(48, 48)
    body = diff(sd_box(6, 6, 42, 42, (4, 8, 4, 4)), sd_polygon([(36, 4), (44, 4), (44, 12)]))
    outlined(img, body, BLUE, shade(BLUE, 0.62))
    img.paint(sd_box(14, 6.5, 32, 19, (0, 0, 2, 2)), (220, 228, 238))
    img.paint(sd_box(26, 9, 30, 17, (1, 1, 1, 1)), shade(BLUE, 0.7))
    img.paint(sd_box(12, 25, 36, 40, (2, 2, 0, 0)), PAPER)
    for y in (30, 35):
        img.paint(sd_segment(16, y, 32, y, 0.9), lighten(GREY, 0.4))
    return img


def tb_export():
    img = Image(48, 48)
    dongle = sd_box(8, 26, 40, 43, (4, 4, 4, 4))
    outlined(img, dongle, (78, 88, 104), (44, 50, 60))
    img.paint(sd_box(11, 29, 37, 33, (1, 1, 1, 1)), (98, 110, 128))
    img.paint(sd_circle(33, 38, 2.2), (90, 220, 110))
    arrow = union(sd_segment(24, 4, 24, 14, 4), sd_polygon([(13, 13), (35, 13), (24, 25)]))
    outlined(img, arrow, ORANGE, shade(ORANGE, 0.7), 1.6)
    return img


def u_turn_arrow():
    # The straight parts reach into the bend so the outline has no seams.
    top = sd_box(17, 10, 30, 18)
    ring = lambda x, y: abs(math.hypot(x - 27, y - 24) - 10) - 4
    turn = inter(ring, lambda x, y: 27 - x)
    bottom = sd_box(16, 30, 30, 38)
    head = sd_polygon([(5, 14), (19, 3), (19, 25)])
    arrow = union(top, turn, bottom, head)
    return lambda x, y: arrow(x, y) - 0.5


def tb_undo():
    img = Image(48, 48)
    shape = shift(u_turn_arrow(), 2, 4)
    outlined(img, shape, BLUE, shade(BLUE, 0.62), 1.6)
    return img


def tb_redo():
    img = Image(48, 48)
    shape = mirror_x(shift(u_turn_arrow(), 2, 4), 48)
    outlined(img, shape, BLUE, shade(BLUE, 0.62), 1.6)
    return img


def tb_properties():
    img = Image(48, 48)

    def gear(x, y):
        dx, dy = x - 24, y - 24
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        teeth = 3.2 * max(0.0, min(1.0, 2.2 * math.cos(8 * a) + 0.6))
        return r - (15 + teeth)
    shape = diff(gear, sd_circle(24, 24, 6))
    outlined(img, shape, GREY, shade(GREY, 0.6), 1.8)
    img.paint(diff(sd_circle(24, 24, 9.5), sd_circle(24, 24, 6)), lighten(GREY, 0.25))
    return img


def tb_help():
    img = Image(48, 48)
    outlined(img, sd_circle(24, 24, 20), BLUE, shade(BLUE, 0.62), 1.6)
    hook = sd_ring_arc(24, 18, 6.5, 4.6, lambda a: not (60 < a < 180))
    stem = sd_polyline([(27.2, 23.6), (24, 26.5), (24, 29.5)], 2.3)
    img.paint(union(hook, stem, sd_circle(24, 36, 2.8)), WHITE)
    return img


def button(colour, mark):
    img = Image(20, 20)
    outlined(img, sd_circle(10, 10, 9.3), colour, shade(colour, 0.65), 1.2)
    img.paint(mark, WHITE)
    return img


def btn_ok():
    return button(GREEN, sd_polyline([(5.5, 10.2), (8.7, 13.4), (14.6, 6.8)], 1.35))


def btn_cancel():
    return button(RED, union(sd_segment(6.6, 6.6, 13.4, 13.4, 1.35),
                             sd_segment(13.4, 6.6, 6.6, 13.4, 1.35)))


def arrow(up):
    """18 x 18 green arrow of the audio-track dialog's Up and Down buttons."""
    shape = union(sd_box(6.5, 7.5, 11.5, 16.5, (1, 1, 1, 1)),
                  sd_polygon([(1.5, 9.5), (9, 1.5), (16.5, 9.5)]))
    rounded = lambda x, y: shape(x, y) - 0.4
    if not up:
        rounded = (lambda f: lambda x, y: f(x, 18 - y))(rounded)
    img = Image(18, 18)
    outlined(img, rounded, GREEN, shade(GREEN, 0.6), 1.2)
    return img


# --------------------------------------------------------------------------
# The designer's logo: an event block holding an action and a compute
# block, drawn at any size (units of 1/64 of the side).

def logo(size):
    s = size / 64.0
    img = Image(size, size)

    def sc(f):
        return lambda x, y: f(x / s, y / s) * s

    def block(shape, colour):
        f = sc(shape)
        width = max(1.0, 2.0 * s)
        img.paint(f, shade(colour, 0.6))
        img.paint(lambda x, y: f(x, y) + width,
                  lambda x, y: mix(lighten(colour, 0.15), shade(colour, 0.9), y / size))
    hat = union(diff(sd_box(3, 5, 58, 22, (9, 0, 3, 0)), sd_polygon([(50, 2), (62, 2), (62, 14)])),
                sd_box(3, 20, 13, 56, (0, 0, 0, 4)), sd_box(3, 50, 26, 60, (0, 3, 3, 5)))
    block(hat, EVENT)
    act = diff(sd_box(13, 22, 61, 37, (3, 3, 3, 3)), sd_polygon([(18, 20), (30, 20), (28, 25), (20, 25)]))
    block(act, ACTION)
    comp = diff(sd_box(13, 37, 52, 52, (3, 3, 3, 3)), sd_polygon([(18, 35), (30, 35), (28, 40), (20, 40)]))
    block(comp, COMPUTE)
    return img


def write_xpm(path, name, image, colours):
    """XPM with `colours` entries (one of them "None" for transparent
    pixels), one character per pixel."""
    opaque = []
    for row in image.px:
        for r, g, b, a in row:
            if a >= 0.5:
                opaque.append((r, g, b))
    palette = median_cut(opaque, colours - 1)
    chars = "".join(chr(c) for c in range(35, 127) if chr(c) not in '"\\')
    lines = []
    for row in image.px:
        line = ""
        for r, g, b, a in row:
            if a < 0.5:
                line += " "
            else:
                i = min(range(len(palette)), key=lambda k: sum((palette[k][j] - (r, g, b)[j]) ** 2
                                                              for j in range(3)))
                line += chars[i]
        lines.append(line)
    with open(path, "w", newline="\n") as f:
        f.write("/* XPM */\n")
        f.write("static const char* const %s[] = {\n" % name)
        f.write('"%d %d %d 1",\n' % (image.w, image.h, len(palette) + 1))
        f.write('"  c None",\n')
        for i, c in enumerate(palette):
            f.write('"%s c #%02X%02X%02X",\n' % (chars[i], *[int(round(v)) for v in c]))
        f.write(",\n".join('"%s"' % l for l in lines))
        f.write("\n};\n")


def median_cut(pixels, count):
    """Exactly `count` colours: median cut, boxes split at the widest
    channel; boxes that cannot split any more are padded with near copies."""
    boxes = [list(pixels)]
    while len(boxes) < count:
        best, spread, chan = None, -1, 0
        for i, b in enumerate(boxes):
            if len(b) < 2:
                continue
            for c in range(3):
                vals = [p[c] for p in b]
                sp = max(vals) - min(vals)
                if sp > spread:
                    best, spread, chan = i, sp, c
        if best is None or spread <= 0.5:
            break
        b = sorted(boxes.pop(best), key=lambda p: p[chan])
        mid = len(b) // 2
        boxes += [b[:mid], b[mid:]]
    pal = [tuple(sum(p[c] for p in b) / len(b) for c in range(3)) for b in boxes]
    while len(pal) < count:  # a picture with fewer distinct colours
        base = pal[len(pal) % len(boxes)]
        pal.append(tuple(min(255, v + 1) for v in base))
    return pal


# --------------------------------------------------------------------------

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "designer/images"
    os.makedirs(out, exist_ok=True)

    def png(name, img, masked):
        write_png(os.path.join(out, name + ".png"), img, masked)

    for name, (_, _, _, has_second) in SETS.items():
        png("tool_%s_palette" % name, block_image(name, False, True), True)
        png("tool_%s_face" % name, block_image(name, False, False), True)
        if has_second:
            png("tool_%s_face2" % name, block_image(name, True, False), True)
    png("mark_event_tail", event_tail(), True)
    png("mark_flow_tail", flow_tail(False), True)
    png("mark_flow_tail2", flow_tail(True), True)
    png("mark_error", error_mark(), True)
    png("mark_insert", insert_mark(), True)
    for name in ("event", "else", "flow", "action"):
        png("focus_%s" % name, focus_image(name), True)
    for name, fn in (("new", tb_new), ("open", tb_open), ("save", tb_save),
                     ("export", tb_export), ("undo", tb_undo), ("redo", tb_redo),
                     ("properties", tb_properties), ("help", tb_help)):
        png("toolbar_%s" % name, fn(), False)
    png("button_ok", btn_ok(), False)
    png("button_cancel", btn_cancel(), False)
    png("arrow_up", arrow(True), False)
    png("arrow_down", arrow(False), False)
    write_xpm(os.path.join(out, "icon_window.xpm"), "icon_window_xpm", logo(32), 40)
    write_xpm(os.path.join(out, "icon_about.xpm"), "icon_about_xpm", logo(64), 64)


if __name__ == "__main__":
    main()
