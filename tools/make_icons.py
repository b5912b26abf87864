#!/usr/bin/env python3
"""Draws the application icon: desktop/icons/quorvane.svg and the PNG sizes beside it.

The icon is the splash screen in small: a night sky with a cyan and an orange glow bar, a
magenta grid floor running to the horizon, and a chunky pixel Q with a light-to-deep blue
face and a dark outline. The shapes are listed once and drawn both as SVG and, at eight
times the size and averaged down, as PNG (ImageMagick here has no SVG reader).
Needs Pillow. Run: tools/make_icons.py [output directory]"""
import os
import sys

from PIL import Image, ImageDraw

UNITS = 256
CORNER = 40
SKY = [(0.0, (7, 6, 28)), (0.6, (34, 9, 63)), (1.0, (61, 11, 82))]
LETTER = [(0.0, (232, 251, 255)), (0.45, (79, 182, 255)), (1.0, (26, 63, 208))]
OUTLINE = (10, 5, 48)
GRID = (255, 60, 207)
BARS = [  # top, height, glow colour, core colour
    (30, 10, (30, 200, 255), (191, 246, 255)),
    (48, 7, (255, 122, 26), (255, 210, 122)),
]
STARS = [(30, 70), (58, 20), (92, 74), (150, 16), (200, 72), (226, 22), (120, 64), (40, 98),
         (218, 104), (176, 88)]
Q = [".#####..",
     "##...##.",
     "##...##.",
     "##...##.",
     "##.#.##.",
     "##..###.",
     ".######.",
     ".....###"]
CELL = 19
LEFT = (UNITS - CELL * 8) // 2 + 6
TOP = 68
HORIZON = 182
OUTLINE_WIDTH = 5


def letter_runs():
    """The Q as rectangles (x, y, w, h), one for each run of cells in a row."""
    runs = []
    for r, row in enumerate(Q):
        c = 0
        while c < len(row):
            if row[c] == "#":
                start = c
                while c < len(row) and row[c] == "#":
                    c += 1
                runs.append((LEFT + start * CELL, TOP + r * CELL, (c - start) * CELL, CELL))
            else:
                c += 1
    return runs


def grid_lines():
    """The floor: lines across, closer together towards the horizon, and lines to its
    vanishing point."""
    lines = []
    for k in range(1, 8):
        y = HORIZON + (UNITS - HORIZON) * (k / 7) ** 2
        lines.append((0, y, UNITS, y))
    for i in range(-7, 8):
        lines.append((UNITS / 2 + i * 6, HORIZON, UNITS / 2 + i * 56, UNITS))
    return lines


def gradient_at(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0) if t1 > t0 else 0
            return tuple(round(a + (b - a) * f) for a, b in zip(c0, c1))
    return stops[-1][1]


def hex_colour(c):
    return "#%02x%02x%02x" % c


def svg():
    def stops(name, stop_list, y1, y2):
        out = [f'    <linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="0" y1="{y1}" '
               f'x2="0" y2="{y2}">']
        out += [f'      <stop offset="{t}" stop-color="{hex_colour(c)}"/>' for t, c in stop_list]
        out.append("    </linearGradient>")
        return out

    runs = letter_runs()
    letter_bottom = TOP + CELL * len(Q)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<svg xmlns="http://www.w3.org/2000/svg" width="{UNITS}" height="{UNITS}" '
           f'viewBox="0 0 {UNITS} {UNITS}">',
           "  <defs>"]
    out += stops("sky", SKY, 0, UNITS)
    out += stops("letter", LETTER, TOP, letter_bottom)
    out += [f'    <clipPath id="tile"><rect width="{UNITS}" height="{UNITS}" rx="{CORNER}"/>'
            "</clipPath>",
            "  </defs>",
            '  <g clip-path="url(#tile)">',
            f'    <rect width="{UNITS}" height="{UNITS}" fill="url(#sky)"/>']
    for x, y in STARS:
        out.append(f'    <rect x="{x}" y="{y}" width="3" height="3" fill="#ffffff"/>')
    for top, height, glow, core in BARS:
        out.append(f'    <rect x="0" y="{top - 3}" width="{UNITS}" height="{height + 6}" '
                   f'fill="{hex_colour(glow)}" opacity="0.45"/>')
        out.append(f'    <rect x="0" y="{top}" width="{UNITS}" height="{height}" '
                   f'fill="{hex_colour(glow)}"/>')
        out.append(f'    <rect x="0" y="{top + height // 3}" width="{UNITS}" '
                   f'height="{max(height // 3, 2)}" fill="{hex_colour(core)}"/>')
    out.append(f'    <g stroke="{hex_colour(GRID)}" stroke-width="2">')
    for x1, y1, x2, y2 in grid_lines():
        out.append(f'      <line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}"/>')
    out.append("    </g>")
    w = OUTLINE_WIDTH
    for x, y, rw, rh in runs:
        out.append(f'    <rect x="{x - w}" y="{y - w}" width="{rw + 2 * w}" height="{rh + 2 * w}" '
                   f'fill="{hex_colour(OUTLINE)}"/>')
    for x, y, rw, rh in runs:
        out.append(f'    <rect x="{x}" y="{y}" width="{rw}" height="{rh}" fill="url(#letter)"/>')
    out += ["  </g>", "</svg>", ""]
    return "\n".join(out)


def raster(scale):
    """The same shapes at scale pixels a unit."""
    size = UNITS * scale
    image = Image.new("RGB", (size, size))
    draw = ImageDraw.Draw(image)
    for y in range(size):
        draw.line([(0, y), (size, y)], fill=gradient_at(SKY, y / size))
    for x, y in STARS:
        draw.rectangle([x * scale, y * scale, (x + 3) * scale - 1, (y + 3) * scale - 1],
                       fill=(255, 255, 255))
    for top, height, glow, core in BARS:
        band = Image.new("RGB", (size, (height + 6) * scale), glow)
        image.paste(Image.blend(image.crop((0, (top - 3) * scale, size, (top + height + 3) * scale)),
                                band, 0.45), (0, (top - 3) * scale))
        draw.rectangle([0, top * scale, size, (top + height) * scale - 1], fill=glow)
        draw.rectangle([0, (top + height // 3) * scale, size,
                        (top + height // 3 + max(height // 3, 2)) * scale - 1], fill=core)
    for x1, y1, x2, y2 in grid_lines():
        draw.line([(x1 * scale, y1 * scale), (x2 * scale, y2 * scale)], fill=GRID,
                  width=2 * scale)
    runs = letter_runs()
    w = OUTLINE_WIDTH
    for x, y, rw, rh in runs:
        draw.rectangle([(x - w) * scale, (y - w) * scale, (x + rw + w) * scale - 1,
                        (y + rh + w) * scale - 1], fill=OUTLINE)
    letter_top, letter_height = TOP * scale, CELL * len(Q) * scale
    for x, y, rw, rh in runs:
        for py in range(y * scale, (y + rh) * scale):
            colour = gradient_at(LETTER, (py - letter_top) / letter_height)
            draw.line([(x * scale, py), ((x + rw) * scale - 1, py)], fill=colour)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=CORNER * scale,
                                           fill=255)
    tile = image.convert("RGBA")
    tile.putalpha(mask)
    return tile


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "icons")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "quorvane.svg"), "w") as f:
        f.write(svg())
    big = raster(8)  # 2048 pixels, averaged down for every size
    for size in (16, 24, 32, 48, 64, 128, 256, 512):
        big.resize((size, size), Image.BOX).save(os.path.join(out, f"quorvane-{size}.png"),
                                                 optimize=True)


if __name__ == "__main__":
    main()
