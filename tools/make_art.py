#!/usr/bin/env python3
"""Draws the small decorative picture of the main window (resources/image1.gif, and at twice the
pixels image1@2x.gif) and, from the same shapes, the program's icon (resources/icons/hicolor/:
PNGs from 16 to 256 pixels and an SVG).

    tools/make_art.py [picture.gif]
    tools/make_art.py --icons [folder]

Standard library only, so that the art can be remade on any machine that builds the program.
Shapes are rendered supersampled for smooth edges. The picture is blended over the window face
colour, then reduced to a small palette whose face colour is the GIF's transparent index; the
icon keeps its coverage as alpha.
"""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 65, 72
SUPERSAMPLE = 4
FACE = (0xEF, 0xEF, 0xEF)
MAX_COLOURS = 32


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---------------------------------------------------------------- shapes
# Each shape answers "is this point inside?" for a point in picture pixels, so supersampling can
# turn those hard answers into smooth coverage; it knows the box it lies in, so the renderer can
# skip it where it cannot be; and it can write itself as SVG for the scalable icon.

def fmt(value):
    return f"{value:.3f}".rstrip("0").rstrip(".")


class Shape:
    def __init__(self, inside, box, svg):
        self.inside = inside
        self.box = box  # (x0, y0, x1, y1)
        self.svg = svg  # colour -> SVG element


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and x0 <= x <= x1 and y0 <= y <= y1

    def svg(colour):
        return (f'<rect x="{fmt(x0)}" y="{fmt(y0)}" width="{fmt(x1 - x0)}" height="{fmt(y1 - y0)}" '
                f'rx="{fmt(radius)}" fill="{colour}"/>')
    return Shape(inside, (x0, y0, x1, y1), svg)


def convex_polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(x, y):
        sign = 0
        for (ax, ay), (bx, by) in edges:
            cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
            if cross != 0:
                s = 1 if cross > 0 else -1
                if sign == 0:
                    sign = s
                elif s != sign:
                    return False
        return True

    def svg(colour):
        text = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
        return f'<polygon points="{text}" fill="{colour}"/>'
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(inside, (min(xs), min(ys), max(xs), max(ys)), svg)


def arc(cx, cy, radius, thickness, half_angle):
    """A stroke of a circle opening to the right, with round caps."""
    half = thickness / 2
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (-half_angle, half_angle)]

    def inside(x, y):
        dx, dy = x - cx, y - cy
        if abs(math.hypot(dx, dy) - radius) <= half and abs(math.atan2(dy, dx)) <= half_angle:
            return True
        return any((x - ex) ** 2 + (y - ey) ** 2 <= half * half for ex, ey in ends)

    def svg(colour):
        (ax, ay), (bx, by) = ends
        return (f'<path d="M{fmt(ax)},{fmt(ay)} A{fmt(radius)},{fmt(radius)} 0 0 1 {fmt(bx)},{fmt(by)}" '
                f'fill="none" stroke="{colour}" stroke-width="{fmt(thickness)}" stroke-linecap="round"/>')
    reach = radius + half
    return Shape(inside, (cx - reach, cy - reach, cx + reach, cy + reach), svg)


def polyline(points, thickness):
    half = thickness / 2

    def near_segment(x, y, ax, ay, bx, by):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        px, py = ax + t * vx, ay + t * vy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half

    segments = list(zip(points, points[1:]))

    def inside(x, y):
        return any(near_segment(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in segments)

    def svg(colour):
        text = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
        return (f'<polyline points="{text}" fill="none" stroke="{colour}" stroke-width="{fmt(thickness)}" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(inside, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half), svg)


# ---------------------------------------------------------------- the picture

INK = hex_colour("#2E4057")
CONE = hex_colour("#4F6D8F")
TEAL = hex_colour("#2A9D8F")
AMBER = hex_colour("#F4A261")
GOLD = hex_colour("#E9C46A")
RULE = hex_colour("#B4BCC6")
TILE = hex_colour("#F7F8FA")
TILE_EDGE = hex_colour("#8D99A6")


def scene():
    """Back to front: (shape, colour) pairs, in the picture's pixels."""
    shapes = []
    # Loudspeaker: magnet and cone, with the cone's rim picked out.
    shapes.append((rounded_rect(9.0, 12.5, 18.0, 26.5, 2.0), INK))
    shapes.append((convex_polygon([(17.0, 13.5), (29.5, 3.5), (29.5, 35.5), (17.0, 25.5)]), CONE))
    shapes.append((rounded_rect(28.0, 3.0, 31.5, 36.0, 1.6), INK))
    # Sound leaving it, fading as it spreads.
    for radius, colour in ((9.0, TEAL), (16.0, mix(TEAL, FACE, 0.3)), (23.0, mix(TEAL, FACE, 0.55))):
        shapes.append((arc(31.5, 19.5, radius, 3.0, math.radians(45)), colour))
    # A spectrum below: the thing the trainer teaches people to hear.
    heights = [4, 8, 12, 17, 14, 10, 13, 18, 11, 7, 4]
    left, bar, gap, floor = 6.0, 3.2, 1.8, 66.0
    for i, h in enumerate(heights):
        x0 = left + i * (bar + gap)
        t = i / (len(heights) - 1)
        colour = mix(TEAL, GOLD, t * 2) if t < 0.5 else mix(GOLD, AMBER, t * 2 - 1)
        shapes.append((rounded_rect(x0, floor - h, x0 + bar, floor, 1.3), colour))
    shapes.append((rounded_rect(4.0, 67.2, 61.0, 68.6, 0.7), RULE))
    # Between the two, the recording's waveform: a burst that swells and dies away.
    wave = []
    for k in range(0, 55):
        envelope = math.sin(math.pi * k / 54) ** 2
        wave.append((5.0 + k, 41.5 - 3.2 * envelope * math.sin(k * 0.62)))
    shapes.append((polyline(wave, 1.3), INK))
    return shapes


# The program's icon shows the same picture on a square tile with rounded corners. Everything is
# in the picture's pixels: the icon is the square ICON_VIEW, and the tile leaves a small margin
# inside it, as desktop icons do.
ICON_CENTRE = (32.5, 35.8)
ICON_TILE = 80.0
ICON_VIEW = ICON_TILE * 64 / 60
SMALL_ICON = 24


def icon_scene(size=None):
    """The icon's shapes; at `size` pixels and below SMALL_ICON the waveform, which would only
    blur into a grey line there, is left out."""
    cx, cy = ICON_CENTRE
    half = ICON_TILE / 2
    edge = ICON_TILE / 64
    tile = [(rounded_rect(cx - half, cy - half, cx + half, cy + half, ICON_TILE * 0.18), TILE_EDGE),
            (rounded_rect(cx - half + edge, cy - half + edge, cx + half - edge, cy + half - edge,
                          ICON_TILE * 0.18 - edge), TILE)]
    shapes = scene()
    if size is not None and size <= SMALL_ICON:
        shapes = shapes[:-1]
    return tile + shapes


def render(width, height, shapes, background, supersample=SUPERSAMPLE, origin=(0.0, 0.0), scale=1.0):
    """Rows of pixels, each an (r, g, b, coverage) tuple: the picture's region starting at origin,
    `scale` output pixels per picture pixel, over `background` (None: transparent)."""
    n = supersample
    ox, oy = origin
    pixels = []
    for py in range(height):
        # Shapes that reach this row at all, in picture coordinates.
        y0, y1 = oy + py / scale, oy + (py + 1) / scale
        row_shapes = [(s, c) for s, c in shapes if s.box[1] <= y1 and s.box[3] >= y0]
        row = []
        for px in range(width):
            x0, x1 = ox + px / scale, ox + (px + 1) / scale
            here = [(s.inside, c) for s, c in row_shapes if s.box[0] <= x1 and s.box[2] >= x0]
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(n):
                for sx in range(n):
                    x = ox + (px + (sx + 0.5) / n) / scale
                    y = oy + (py + (sy + 0.5) / n) / scale
                    colour = background
                    for inside, c in here:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            acc[i] += colour[i]
            if background is not None:
                row.append(tuple(int(round(a / (n * n))) for a in acc))
            elif covered:
                row.append(tuple(int(round(a / covered)) for a in acc) + (covered / (n * n),))
            else:
                row.append((0, 0, 0, 0.0))
        pixels.append(row)
    return pixels


# ---------------------------------------------------------------- palette

def median_cut(colours, count):
    boxes = [list(colours)]
    while len(boxes) < count:
        boxes.sort(key=lambda b: max(max(c[i] for c in b) - min(c[i] for c in b) for i in range(3)) if len(b) > 1 else -1)
        box = boxes.pop()
        if len(box) < 2:
            boxes.append(box)
            break
        axis = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: c[axis])
        mid = len(box) // 2
        boxes += [box[:mid], box[mid:]]
    return [tuple(round(sum(c[i] for c in b) / len(b)) for i in range(3)) for b in boxes if b]


def quantise(pixels):
    """Index 0 is the face colour and transparent; everything else gets the nearest palette entry."""
    others = [p for row in pixels for p in row if p != FACE]
    palette = [FACE] + median_cut(others, MAX_COLOURS - 1)
    cache = {}

    def nearest(p):
        if p == FACE:
            return 0
        if p not in cache:
            cache[p] = min(range(1, len(palette)),
                           key=lambda i: sum((palette[i][k] - p[k]) ** 2 for k in range(3)))
        return cache[p]

    return palette, [[nearest(p) for p in row] for row in pixels]


# ---------------------------------------------------------------- GIF89a

def lzw(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, width):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def fresh_table():
        return {(i,): i for i in range(clear)}

    table = fresh_table()
    next_code = end + 1
    width = min_code_size + 1
    emit(clear, width)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], width)
        if next_code < 4096:
            table[candidate] = next_code
            # The decoder learns each code one step later, so widen once the code just added
            # no longer fits.
            if next_code == (1 << width) and width < 12:
                width += 1
            next_code += 1
        else:
            emit(clear, width)
            table = fresh_table()
            next_code = end + 1
            width = min_code_size + 1
        current = (index,)
    if current:
        emit(table[current], width)
    emit(end, width)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif_bytes(palette, rows, transparent_index):
    bits = max(1, math.ceil(math.log2(len(palette))))
    table_size = 1 << bits
    colours = bytearray()
    for c in palette + [(0, 0, 0)] * (table_size - len(palette)):
        colours += bytes(c)
    height, width = len(rows), len(rows[0])
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), transparent_index, 0)
    out += colours
    out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x01, 0, transparent_index, 0)
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
    min_code_size = max(2, bits)
    out.append(min_code_size)
    out += sub_blocks(lzw([i for row in rows for i in row], min_code_size))
    out.append(0x3B)
    return bytes(out)


# ---------------------------------------------------------------- the icon

ICON_NAME = "io.github.pelorin.Saltmere"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def css(colour):
    return "#" + "".join(f"{round(c):02x}" for c in colour)


def png_bytes(rows):
    """An 8-bit RGBA PNG from rows of (r, g, b, coverage) pixels."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, int(round(a * 255))))
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def icon_svg():
    cx, cy = ICON_CENTRE
    x0, y0 = cx - ICON_VIEW / 2, cy - ICON_VIEW / 2
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             f'viewBox="{fmt(x0)} {fmt(y0)} {fmt(ICON_VIEW)} {fmt(ICON_VIEW)}">',
             '  <title>Pelorin Saltmere</title>']
    lines += ["  " + shape.svg(css(colour)) for shape, colour in icon_scene()]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def write_icons(root):
    """The hicolor theme's layout under root: NxN/apps/NAME.png and scalable/apps/NAME.svg."""
    cx, cy = ICON_CENTRE
    origin = (cx - ICON_VIEW / 2, cy - ICON_VIEW / 2)
    for size in ICON_SIZES:
        shapes = icon_scene(size)
        # Small icons need finer sampling for their edges to look smooth; big ones have pixels
        # to spare.
        supersample = 6 if size <= 32 else 4 if size <= 64 else 3
        rows = render(size, size, shapes, None, supersample, origin, size / ICON_VIEW)
        write_file(os.path.join(root, f"{size}x{size}", "apps", ICON_NAME + ".png"), png_bytes(rows))
    write_file(os.path.join(root, "scalable", "apps", ICON_NAME + ".svg"), icon_svg().encode())


def write_file(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(f"wrote {os.path.normpath(path)}: {len(data)} bytes")


def main():
    """make_art.py [picture.gif]       the main window's picture (default resources/image1.gif)
    make_art.py --icons [folder]      the program's icon (default resources/icons/hicolor)"""
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) > 1 and sys.argv[1] == "--icons":
        root = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "resources", "icons", "hicolor")
        write_icons(root)
        return
    target = os.path.join(here, "..", "resources", "image1.gif")
    if len(sys.argv) > 1:
        target = sys.argv[1]
    # The same picture at twice the pixels, for screens scaled by 1.5 or 2: "name@2x.gif".
    for scale, path in ((1, target), (2, "@2x".join(os.path.splitext(target)))):
        palette, rows = quantise(render(WIDTH * scale, HEIGHT * scale, scene(), FACE, scale=scale))
        write_file(path, gif_bytes(palette, rows, 0))
        print(f"{WIDTH * scale}x{HEIGHT * scale}, {len(palette)} colours")


if __name__ == "__main__":
    main()
