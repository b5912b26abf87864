#!/usr/bin/env python3
"""Draws the program's text screens (browser, options, exit) as 80-column .BIN files under
src/data/screens/. Edit the art here, then crunch it into src/data/screens.cpp:

    python3 tools/draw_screens.py && build/crunch src/data/screens.cpp \\
        kBrowserScreen=src/data/screens/BROWSER.BIN kOptionsScreen=src/data/screens/OPTIONS.BIN \\
        kExitScreen=src/data/screens/EXIT.BIN

Positions are columns and rows counted from 1. The label texts and places that the program's
code writes beside are fixed (see the layout test); everything else is free artwork.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from logo_font import HEIGHT, word_pixels  # noqa: E402

BLANK = (0x20, 0x07)
FULL, DARK, MEDIUM, LIGHT = "\u2588", "\u2593", "\u2592", "\u2591"
UPPER, LOWER = "\u2580", "\u2584"


class Canvas:
    def __init__(self, rows):
        self.rows = rows
        self.cells = [[BLANK for _ in range(80)] for _ in range(rows)]

    def put(self, col, row, text, attr):
        for offset, ch in enumerate(text.encode("cp437")):
            if 1 <= col + offset <= 80 and 1 <= row <= self.rows:
                self.cells[row - 1][col + offset - 1] = (ch, attr)

    def get(self, col, row):
        return self.cells[row - 1][col - 1]

    def save(self, path):
        with open(path, "wb") as handle:
            for row in self.cells:
                handle.write(bytes(b for cell in row for b in cell))


def stars(canvas, first_row, last_row, seed):
    """A sparse, fixed starfield in the free cells of the given rows."""
    state = seed
    for row in range(first_row, last_row + 1):
        for col in range(1, 81):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            if canvas.get(col, row) == BLANK and state % 37 == 0:
                glyph = "\u00b7" if state % 3 else "\u2219"
                canvas.put(col, row, glyph, 0x08 if state % 5 else 0x01)


def big_logo(canvas, col, row):
    """The name in block letters, a cyan-to-blue gradient from the top, with a dark drop shadow."""
    pixels = word_pixels("QUORVANE", 2)
    shades = [0x0F, 0x0F, 0x0B, 0x0B, 0x03, 0x09, 0x01]
    for y, line in enumerate(pixels):
        for x, on in enumerate(line):
            if not on:
                continue
            canvas.put(col + x, row + y, FULL, shades[y])
    for y, line in enumerate(pixels):
        for x, on in enumerate(line):
            c, r = col + x + 1, row + y + 1
            if on and (y + 1 >= HEIGHT or x + 1 >= len(line) or not pixels[y + 1][x + 1]):
                if canvas.get(c, r)[0] in (0x20,) or canvas.get(c, r)[0] == 0xFA:
                    canvas.put(c, r, MEDIUM, 0x08)


def small_logo(canvas, col, row):
    """The name in half-block letters: two pixel rows per text row."""
    pixels = word_pixels("QUORVANE", 2) + [[False] * 70]
    colours = [0x0B, 0x03, 0x09, 0x01]
    for pair in range(0, HEIGHT + 1, 2):
        for x in range(len(pixels[0])):
            top, bottom = pixels[pair][x], pixels[pair + 1][x]
            glyph = FULL if top and bottom else UPPER if top else LOWER if bottom else None
            if glyph:
                canvas.put(col + x, row + pair // 2, glyph, colours[pair // 2])


def gradient_bar(canvas, col, row, width, colour, reverse=False):
    ramp = [LIGHT, MEDIUM, DARK, FULL]
    for x in range(width):
        step = min(3, x * 4 // max(1, width))
        glyph = ramp[3 - step] if reverse else ramp[step]
        canvas.put(col + x, row, glyph, colour)


def browser():
    c = Canvas(28)
    gradient_bar(c, 1, 1, 40, 0x01)
    gradient_bar(c, 41, 1, 40, 0x01, reverse=True)
    big_logo(c, 6, 3)
    c.put(6, 12, LOWER * 70, 0x01)
    tagline = " \u2219 ".join(("ansi", "bin", "rip", "gif", "bmp", "pcx", "jpeg"))
    c.put(40 - len(tagline) // 2, 13, tagline, 0x03)
    for word in ("ansi", "bin", "rip", "gif", "bmp", "pcx", "jpeg"):
        start = tagline.index(word)
        c.put(40 - len(tagline) // 2 + start, 13, word[0], 0x0B)
    c.put(59, 15, "art-scene viewer 5.0", 0x08)
    stars(c, 2, 15, 7)
    # Directory and settings bars: cyan, capped with half blocks above and below.
    c.put(1, 16, LOWER * 80, 0x03)
    c.put(1, 17, " " * 80, 0x30)
    c.put(1, 18, " " * 80, 0x30)
    for label, value_col in (("f2", 6), ("f3", 20), ("f4", 32), ("f5", 43), ("f6", 53),
                             ("f7", 63), ("f8", 75)):
        c.put(value_col - 3, 18, label, 0x31)
        c.put(value_col - 1, 18, ":", 0x30)
    # The file list frame: columns name, title, author between single lines.
    frame = 0x03
    c.put(1, 19, "\u250c" + "\u2500" * 78 + "\u2510", frame)
    c.put(1, 28, "\u2514" + "\u2500" * 78 + "\u2518", frame)
    for col in (17, 56):
        c.put(col, 19, "\u252c", frame)
        c.put(col, 28, "\u2534", frame)
    for row in range(20, 28):
        for col in (1, 17, 56, 80):
            c.put(col, row, "\u2502", frame)
        c.put(2, row, " " * 15, 0x04)
        c.put(18, row, " " * 38, 0x04)
        c.put(57, row, " " * 23, 0x04)
    for col, head in ((4, " name "), (19, " title "), (58, " author ")):
        c.put(col, 19, head, 0x0B)
    return c


def options():
    c = Canvas(28)
    gradient_bar(c, 1, 1, 22, 0x09)
    c.put(24, 1, "quorvane 5.0 program option screen", 0x07)
    gradient_bar(c, 59, 1, 22, 0x09, reverse=True)
    small_logo(c, 6, 2)
    for row in range(2, 28):
        c.put(2, row, "\u2590", 0x01)
        c.put(79, row, "\u258c", 0x01)

    def label(col, row, text, first, rest):
        c.put(col, row, text[0], first)
        c.put(col + 1, row, text[1:], rest)

    for row, (left, right) in enumerate(
        [("resolution", "sorting"), ("font", "baudrate"), ("color type", "scrolling"),
         ("icecolor", "autoscroll"), ("animation", "bouncing")], start=6):
        label(10, row, left, 0x0B, 0x03)
        label(43, row, right, 0x0B, 0x03)
    for row, text in ((12, "temp directory"), (14, "path to pkzip"), (16, "path to pkunzip")):
        label(10, row, text, 0x0B, 0x03)
    c.put(10, 11, "\u2500" * 60, 0x08)
    c.put(10, 19, "\u2500" * 60, 0x08)
    label(10, 20, "files to include in listings", 0x0C, 0x04)
    label(43, 20, "files to exclude in listings", 0x0C, 0x04)
    c.put(10, 21, "\u2500" * 28, 0x04)
    c.put(43, 21, "\u2500" * 28, 0x04)
    c.put(10, 27, "\u2500" * 60, 0x08)
    col = 7
    for key, action in (("arrows", " move, "), ("space", " toggles, "), ("enter", " accepts, "),
                        ("esc", " aborts, "), ("alt-s", " saves")):
        c.put(col, 28, key, 0x07)
        c.put(col + len(key), 28, action, 0x08)
        col += len(key) + len(action)
    return c


def exit_screen():
    c = Canvas(12)
    big_logo(c, 6, 2)
    c.put(6, 10, UPPER * 70, 0x01)
    title = "quorvane 5.0 - the ultimate viewing experience"
    c.put(40 - len(title) // 2, 11, title, 0x0F)
    c.put(40 - len(title) // 2, 11, "quorvane", 0x0B)
    credits = "code, art and fonts by the quorvane team \u2219 thanks for watching"
    c.put(40 - len(credits) // 2, 12, credits, 0x08)
    stars(c, 1, 9, 11)
    return c


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folder = os.path.join(root, "src/data/screens")
    os.makedirs(folder, exist_ok=True)
    for name, canvas in (("BROWSER", browser()), ("OPTIONS", options()), ("EXIT", exit_screen())):
        canvas.save(os.path.join(folder, name + ".BIN"))


if __name__ == "__main__":
    main()
