#!/usr/bin/env python3
"""Draws the small decorative picture of the main window and writes it as resources/image1.gif.

Standard library only, so that the art can be remade on any machine that builds the program.
Shapes are rendered 4x4 supersampled for smooth edges, blended over the window face colour, then
reduced to a small palette; the face colour itself is the GIF's transparent index.
"""

import math
import os
import struct
import sys

WIDTH, HEIGHT = 65, 72
SUPERSAMPLE = 4
FACE = (0xEF, 0xEF, 0xEF)
MAX_COLOURS = 32


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---------------------------------------------------------------- shapes
# Each shape answers "is this point inside?" for a point in picture pixels; supersampling turns
# those hard answers into smooth coverage.

def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and x0 <= x <= x1 and y0 <= y <= y1
    return inside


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
    return inside


def arc(cx, cy, radius, thickness, half_angle):
    """A stroke of a circle opening to the right, with round caps."""
    half = thickness / 2
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (-half_angle, half_angle)]

    def inside(x, y):
        dx, dy = x - cx, y - cy
        if abs(math.hypot(dx, dy) - radius) <= half and abs(math.atan2(dy, dx)) <= half_angle:
            return True
        return any((x - ex) ** 2 + (y - ey) ** 2 <= half * half for ex, ey in ends)
    return inside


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
    return inside


# ---------------------------------------------------------------- the picture

INK = hex_colour("#2E4057")
CONE = hex_colour("#4F6D8F")
TEAL = hex_colour("#2A9D8F")
AMBER = hex_colour("#F4A261")
GOLD = hex_colour("#E9C46A")
RULE = hex_colour("#B4BCC6")


def scene():
    """Back to front: (inside-test, colour) pairs."""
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


def render():
    shapes = scene()
    n = SUPERSAMPLE
    pixels = []
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x = px + (sx + 0.5) / n
                    y = py + (sy + 0.5) / n
                    colour = FACE
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    for i in range(3):
                        acc[i] += colour[i]
            row.append(tuple(int(round(a / (n * n))) for a in acc))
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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "resources", "image1.gif")
    if len(sys.argv) > 1:
        target = sys.argv[1]
    palette, rows = quantise(render())
    data = gif_bytes(palette, rows, 0)
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)
    print(f"wrote {os.path.normpath(target)}: {WIDTH}x{HEIGHT}, {len(palette)} colours, {len(data)} bytes")


if __name__ == "__main__":
    main()
