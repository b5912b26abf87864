#!/usr/bin/env python3
"""Looks for the face of the RIPscrip terminal's 8x8 default font among the free 8x8 bitmap
faces installed on this machine, and prints how far each is from it.

The terminal's glyphs are taken from pictures drawn by the independent reference renderer
(../shared/tools/ripref): every character of font 0 at size 1 in its own 8x8 cell. They are
only compared here, never written anywhere. The faces compared:
  - the outline pixel fonts of fonts-pc (/usr/share/fonts/pc: IBM CGA, Amstrad PC1512),
    rasterised at their native size;
  - every 8-row console font in /usr/share/consolefonts (console-data, console-setup-linux,
    fonts-spleen), read through its Unicode table where it has one;
  - the 8-row X11 bitmap fonts in /usr/share/fonts/X11/misc (xfonts-base, fonts-spleen).
Each face may sit up to two pixels off in either direction as a whole (narrow faces anywhere
in the cell): the best offset counts.

Prints the faces ranked by their total of differing pixels, the best face's differing pixels
per glyph, and per glyph the fewest differing pixels that any face reaches.

Usage: /usr/bin/python3 tools/find_8x8_face.py [--renderer riprender.js] [--top N]
(needs Pillow and node)
"""

import argparse
import glob
import gzip
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont
from PIL.PcfFontFile import PcfFontFile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cp437_table import cp437_to_unicode  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
RENDERER = os.path.join(ROOT, "..", "shared", "tools", "ripref", "riprender.js")
# The printable ASCII characters: the ones RIPscrip text uses nearly always.
CODES = list(range(33, 127))
MEGA = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def mega(value):
    return MEGA[value // 36] + MEGA[value % 36]


def cell_origin(index):
    return (index % 32) * 16 + 8, (index // 32) * 16 + 8


def reference_glyphs(renderer):
    """{code: 64 booleans} of the terminal's 8x8 font, from one picture of all CODES."""
    lines = [b"!|*|c0F"]
    for index, code in enumerate(CODES):
        x, y = cell_origin(index)
        ch = bytes([code])
        if ch in (b"|", b"\\"):
            ch = b"\\" + ch
        lines.append(b"!|@" + (mega(x) + mega(y)).encode() + ch)
    with tempfile.TemporaryDirectory() as tmp:
        rip, png = os.path.join(tmp, "font0.rip"), os.path.join(tmp, "font0.png")
        with open(rip, "wb") as f:
            f.write(b"\r\n".join(lines) + b"\r\n")
        subprocess.run(["node", renderer, rip, png], check=True, stdout=subprocess.DEVNULL)
        image = Image.open(png).convert("L")
        glyphs = {}
        for index, code in enumerate(CODES):
            x0, y0 = cell_origin(index)
            glyphs[code] = [image.getpixel((x0 + x, y0 + y)) > 0 for y in range(8)
                            for x in range(8)]
    return glyphs


def from_rows(rows, width):
    """64 booleans from rows of `width` pixels given as integers, bit width-1 leftmost."""
    cells = []
    for y in range(8):
        row = rows[y] if y < len(rows) else 0
        cells.extend(bool(row >> (width - 1 - x) & 1) if x < width else False
                     for x in range(8))
    return cells


def read_psf(path):
    """{unicode character: 64 booleans} of an 8-row console font, or None for other sizes."""
    data = (gzip.open(path) if path.endswith(".gz") else open(path, "rb")).read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, width, size, start = (512 if mode & 1 else 256), 8, height, 4
        has_table = bool(mode & 2)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        start, flags, count, size, height, width = (
            int.from_bytes(data[o:o + 4], "little") for o in (8, 12, 16, 20, 24, 28))
        has_table = bool(flags & 1)
    else:
        return None
    if height != 8 or width > 8:
        return None
    row_bytes = (width + 7) // 8
    glyphs = []
    for g in range(count):
        raw = data[start + g * size:start + (g + 1) * size]
        rows = [int.from_bytes(raw[r * row_bytes:(r + 1) * row_bytes], "big") >>
                (row_bytes * 8 - width) for r in range(8)]
        glyphs.append(from_rows(rows, width))
    faces = {}
    if has_table:
        table = data[start + count * size:]
        psf2 = data[:2] != b"\x36\x04"
        for g, entry in enumerate(split_table(table, psf2, count)):
            for ch in entry:
                faces.setdefault(ch, glyphs[g])
    else:
        for g in range(min(count, 256)):
            faces.setdefault(cp437_to_unicode(g), glyphs[g])
    return faces


def split_table(table, psf2, count):
    """The Unicode characters of each glyph (sequences are skipped)."""
    entries = []
    if psf2:
        for chunk in table.split(b"\xff")[:count]:
            text = chunk.split(b"\xfe")[0].decode("utf-8", "replace")
            entries.append(list(text))
    else:
        pos = 0
        for _ in range(count):
            chars = []
            while pos + 1 < len(table):
                value = int.from_bytes(table[pos:pos + 2], "little")
                pos += 2
                if value == 0xFFFF:
                    break
                if value != 0xFFFE:
                    chars.append(chr(value))
            entries.append(chars)
    return entries


def read_pcf(path):
    """{unicode character: 64 booleans} of an 8-pixel-high X11 bitmap font, or None."""
    with (gzip.open(path) if path.endswith(".gz") else open(path, "rb")) as f:
        font = PcfFontFile(f, "iso8859-1")
    faces = {}
    for code, glyph in enumerate(font.glyph):
        if not glyph:
            continue
        _, (x0, y0, x1, y1), _, image = glyph
        if y1 - y0 > 8 or x1 - x0 > 8:
            continue
        # The glyph box is relative to the baseline (y grows downward from it), which lies
        # one row above the bottom of an 8-row cell.
        cells = [False] * 64
        for y in range(image.size[1]):
            for x in range(image.size[0]):
                cy, cx = y0 + 7 + y, x0 + x
                if image.getpixel((x, y)) and 0 <= cy < 8 and 0 <= cx < 8:
                    cells[cy * 8 + cx] = True
        faces[chr(code)] = cells
    return faces


def read_ttf(path, size, height):
    """{unicode character: 64 booleans} of a pixel outline font drawn at its native size;
    a face twice as tall keeps every other row."""
    font = ImageFont.truetype(path, size)
    faces = {}
    for code in CODES:
        ch = cp437_to_unicode(code)
        image = Image.new("L", (8, height), 0)
        ImageDraw.Draw(image).text((0, 0), ch, font=font, fill=255)
        step = height // 8
        faces[ch] = [image.getpixel((x, y * step)) > 127 for y in range(8) for x in range(8)]
    return faces


def candidate_faces():
    faces = {}
    pc = "/usr/share/fonts/pc"
    for name, size, height in (("Px_IBM_CGA.ttf", 8, 8), ("Px_AmstradPC1512-2y.ttf", 16, 16),
                               ("Px_IBM_CGA-2y.ttf", 16, 16)):
        if os.path.exists(os.path.join(pc, name)):
            faces["fonts-pc " + name] = read_ttf(os.path.join(pc, name), size, height)
    for path in sorted(glob.glob("/usr/share/consolefonts/*")):
        try:
            face = read_psf(path)
        except (OSError, ValueError, EOFError):
            face = None
        if face:
            faces["console " + os.path.basename(path)] = face
    for path in sorted(glob.glob("/usr/share/fonts/X11/misc/*.pcf.gz")):
        base = os.path.basename(path)
        if "x8" not in base or "ISO" in base or "KOI" in base:
            continue
        try:
            face = read_pcf(path)
        except (OSError, SyntaxError, ValueError):
            face = None
        if face:
            faces["x11 " + base] = face
    return faces


def shifted(cells, dx, dy):
    out = [False] * 64
    for y in range(8):
        for x in range(8):
            if cells[y * 8 + x] and 0 <= x + dx < 8 and 0 <= y + dy < 8:
                out[(y + dy) * 8 + x + dx] = True
    return out


def differences(reference, face):
    """The per-glyph differing pixels at the face's best whole-face offset."""
    best = None
    for dy in range(-2, 3):
        for dx in range(-2, 5):
            counts = {}
            for code in CODES:
                glyph = face.get(cp437_to_unicode(code))
                glyph = shifted(glyph, dx, dy) if glyph else [False] * 64
                counts[code] = sum(a != b for a, b in zip(reference[code], glyph))
            if best is None or sum(counts.values()) < sum(best[0].values()):
                best = (counts, dx, dy)
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--renderer", default=RENDERER)
    parser.add_argument("--top", type=int, default=15)
    parser.add_argument("--show", action="append", default=[],
                        help="also print the differing pixels per glyph of faces whose "
                             "name contains this")
    args = parser.parse_args()
    reference = reference_glyphs(args.renderer)
    ink = sum(sum(cells) for cells in reference.values())
    results = []
    for name, face in candidate_faces().items():
        counts, dx, dy = differences(reference, face)
        exact = sum(1 for n in counts.values() if n == 0)
        letters = sum(n for code, n in counts.items() if chr(code).isalpha())
        results.append((sum(counts.values()), name, dx, dy, exact, counts, letters))
    # The closest glyph of any face, each face at its own best offset.
    closest = {code: min(r[5][code] for r in results) for code in CODES}
    results.sort()
    print(f"{len(results)} faces compared on {len(CODES)} glyphs "
          f"(the reference's glyphs have {ink} lit pixels)")
    print("differing  in letters  identical glyphs  offset  face")
    for total, name, dx, dy, exact, _, letters in results[:args.top]:
        print(f"{total:9d}  {letters:10d}  {exact:16d}  {dx:+d},{dy:+d}   {name}")
    shown = [results[0]] + [r for r in results[1:] if any(s in r[1] for s in args.show)]
    for rank, (total, name, _, _, _, counts, _) in enumerate(shown):
        print(f"\n{'best' if rank == 0 else 'also'}: {name}, differing pixels per glyph:")
        print_per_glyph(counts)
    print(f"\nclosest glyph of any face, differing pixels per glyph "
          f"(total {sum(closest.values())}):")
    print_per_glyph(closest)


def print_per_glyph(counts):
    items = [f"{chr(code)} {counts[code]}" for code in CODES]
    for start in range(0, len(items), 16):
        print("  " + "  ".join(items[start:start + 16]))


if __name__ == "__main__":
    main()
