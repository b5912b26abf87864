#!/usr/bin/env python3
"""Draws the team's own text-art examples into examples/: a tall ANSI piece, an iCE-colour
piece and a 160x50 BIN screen dump, each with a SAUCE record. Run from anywhere:

    python3 tools/text_draw_examples.py

The art is generated, so the files can be drawn again byte for byte."""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "examples")

ESC = "\x1b["
# PC text colour -> ANSI colour number (the inverse of the viewer's map).
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def sauce(title, author, group, data_type, file_type, tinfo1, tinfo2, flags, size):
    def field(text, n):
        return text.encode("cp437")[:n].ljust(n, b" ")

    rec = b"SAUCE00" + field(title, 35) + field(author, 20) + field(group, 20)
    rec += b"20261212" + size.to_bytes(4, "little")
    rec += bytes([data_type, file_type]) + tinfo1.to_bytes(2, "little")
    rec += tinfo2.to_bytes(2, "little") + bytes(4) + bytes([0, flags]) + b"IBM VGA".ljust(22, b"\0")
    assert len(rec) == 128
    return b"\x1a" + rec


class AnsiWriter:
    """Emits cells row by row as ANSI, changing colour only when it changes."""

    def __init__(self):
        self.out = []
        self.attr = None

    def cell(self, ch, fg, bg):
        if (fg, bg) != self.attr:
            params = ["0"]
            if fg & 8:
                params.append("1")
            if bg & 8:
                params.append("5")
            params.append(str(30 + PC_TO_ANSI[fg & 7]))
            params.append(str(40 + PC_TO_ANSI[bg & 7]))
            self.out.append(ESC + ";".join(params) + "m")
            self.attr = (fg, bg)
        self.out.append(ch)

    def newline(self):
        # A full row of 80 cells already moves the cursor to the next line: no CR LF.
        self.out.append(ESC + "0m")
        self.attr = None

    def bytes(self):
        return "".join(self.out).encode("latin-1")


SHADES = ["\xb0", "\xb1", "\xb2", "\xdb"]  # light, medium, dark shade, full block


def tall_piece():
    """A night tower: a starry sky, a tower with lit windows, the ground. 160 lines."""
    rnd = random.Random(4)
    w = AnsiWriter()
    height = 160
    for y in range(height):
        for x in range(80):
            cx = abs(x - 40)
            tower_half = 6 + (y * 10) // height
            if y >= height - 6:  # ground
                shade = SHADES[min(3, (y - (height - 6)) // 2 + 1)]
                w.cell(shade, 2 if (x + y) % 3 else 10, 0)
            elif y > 20 and cx <= tower_half:
                if cx == tower_half:
                    w.cell("\xdb", 8, 0)
                elif y % 4 == 0 or cx % 3 == 0:
                    w.cell("\xdb", 7, 0)
                else:
                    lit = rnd.random() < 0.35
                    w.cell("\xdb" if lit else "\xb1", 14 if lit else 1, 0)
            elif y <= 20 and cx <= max(0, y - 12) // 2 and y > 12:  # spire
                w.cell("\xdb", 15 if cx == 0 else 7, 0)
            else:
                r = rnd.random()
                if r < 0.02:
                    w.cell("*", 15, 0)
                elif r < 0.05:
                    w.cell("\xfa", 9 if y < height // 2 else 3, 0)
                else:
                    w.cell(" ", 7, 1 if y < 40 else 0)
        w.newline()
    art = w.bytes()
    return art + sauce("Night tower", "Quorvane team", "Quorvane", 1, 1, 80, height, 0, len(art))


def ice_piece():
    """Bright background bands (iCE colours: blink bit as bright background). 25 lines."""
    w = AnsiWriter()
    word = "QUORVANE"
    for y in range(25):
        for x in range(80):
            # Cool bands: light blue, light cyan, white, light cyan, light blue, light magenta.
            band = [1, 3, 7, 3, 1, 5][int((x + y * 2) / 7) % 6]
            bg = 8 + band  # bright background
            fg = 1 if band == 7 else 15
            ch = SHADES[(x + y) % 4] if (y in (0, 24)) else " "
            if y == 12 and 36 <= x < 36 + len(word):
                ch = word[x - 36]
                fg, bg = 15, 8 + 4
            w.cell(ch, fg, bg)
        w.newline()
    art = w.bytes()
    return art + sauce("Ice bands", "Quorvane team", "Quorvane", 1, 1, 80, 25, 1, len(art))


def wide_bin():
    """A 160x50 BIN panorama: hills, sun and a frame, for panning both ways."""
    width, height = 160, 50
    cells = bytearray()
    for y in range(height):
        for x in range(width):
            hill = 32 + int(6 * math.sin(x / 11.0) + 4 * math.sin(x / 5.0 + 1))
            sun = (x - 120) ** 2 + ((y - 12) * 2) ** 2 < 64
            if x in (0, width - 1) or y in (0, height - 1):
                ch, attr = 0xDB, 0x0E
            elif sun:
                ch, attr = 0xDB, 0x0E
            elif y >= hill:
                ch, attr = (0xB2 if y - hill < 2 else 0xDB), 0x02 if (x // 8 + y) % 5 else 0x0A
            else:
                ch, attr = (0xFA if (x * 7 + y * 13) % 41 == 0 else 0x20), 0x1F
            if y == 25 and 72 <= x < 88:
                label = " 160 x 50 BIN "
                i = x - 72
                if i < len(label):
                    ch, attr = ord(label[i]), 0x4F
            cells += bytes([ch, attr])
    return bytes(cells) + sauce("Wide hills", "Quorvane team", "Quorvane", 5, width // 2, 0, 0, 0, len(cells))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in (("night_tower.ans", tall_piece()), ("ice_bands.ice", ice_piece()),
                       ("wide_hills.bin", wide_bin())):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print(name, len(data), "bytes")


if __name__ == "__main__":
    main()
