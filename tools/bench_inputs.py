#!/usr/bin/env python3
"""Larger inputs for scripts/bench, drawn into a directory given on the command line:
pictures at 1280x1024 (the largest picture mode) in each format, and ANSI files of 2,000 and
26,010 lines. Everything is computed from coordinates, so every run draws the same files."""
import math
import sys
from pathlib import Path

from PIL import Image

WIDTH, HEIGHT = 1280, 1024


def rgb_picture():
    """Rings and waves in full colour."""
    img = Image.new("RGB", (WIDTH, HEIGHT))
    px = img.load()
    cx, cy = WIDTH / 2, HEIGHT / 2
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = math.hypot(x - cx, y - cy)
            r = int(127 + 127 * math.sin(d / 17.0))
            g = int(127 + 127 * math.sin(x / 41.0 + y / 67.0))
            b = int(127 + 127 * math.cos(d / 29.0 - x / 90.0))
            px[x, y] = (r, g, b)
    return img


def ansi_lines(count):
    """Lines of shaded blocks in changing colours: colour changes every few cells, as drawn
    art has them, so the interpreter sees many escape sequences. Each line holds 79 cells, so
    that its line end does not follow a wrap at the 80th column and each line is one row."""
    shades = ["\xb0", "\xb1", "\xb2", "\xdb", "\xdc", "\xdf", " "]
    out = []
    for row in range(count):
        parts = []
        col = 0
        while col < 79:
            run = 3 + (row * 7 + col * 13) % 9
            run = min(run, 79 - col)
            fg = 30 + (row + col) % 8
            bg = 40 + (row // 3 + col // 5) % 8
            bold = "1;" if (row + col) % 4 == 0 else ""
            parts.append(f"\x1b[{bold}{fg};{bg}m")
            parts.append("".join(shades[(row + col + i) % len(shades)] for i in range(run)))
            col += run
        parts.append("\x1b[0m\r\n")
        out.append("".join(parts))
    return "".join(out).encode("latin-1")


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    colour = rgb_picture()
    palette = colour.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette.save(out / "big-1280x1024.gif")
    palette.save(out / "big-1280x1024-8bit.bmp")
    colour.save(out / "big-1280x1024-24bit.bmp")
    palette.save(out / "big-1280x1024-256.pcx")
    colour.save(out / "big-1280x1024.jpg", quality=90)
    (out / "lines-2000.ans").write_bytes(ansi_lines(2000))
    (out / "lines-20000.ans").write_bytes(ansi_lines(20000))
    (out / "lines-26010.ans").write_bytes(ansi_lines(26010))


if __name__ == "__main__":
    main()
