#!/usr/bin/env python3
"""Generates the ten stroked fonts of the drawing library, src/bgi/stroke_fonts.cpp,
from the public-domain Hershey font data of Debian's hershey-fonts-data package (.jhf files).

Each font gets its vertical metrics, its advance widths for codes 32-126 and one glyph per
code, a list of strokes in font units (x to the right from the glyph's origin, y up from the
baseline). Seven fonts are Hershey designs: the glyph of the source face is moved so that the
Hershey baseline (y = 9) becomes 0 and its leftmost stroke lies on x = 0; a few glyphs are
shifted or taken from another face (the tables below). Small (2), European (9) and Bold (10)
are designs of our own on the Hershey sans-serif (rowmans): its heights (descender, baseline,
x-height, capitals) are stretched piecewise onto the ones those fonts' text shows, and each
glyph is fitted into its advance width less the fonts' letter spacing. Bold is an outline
font: every stroke is drawn with a broad pen, the strokes of a glyph are merged, and the
glyph becomes the closed contours of that shape, so that a fill seeded inside a letter
stays inside it. Codes 127 and up are the accented letters of the PC character set, the
font's own letters with diacritics of ours, or else the font's "?".

Usage: python3 tools/make_stroke_fonts.py [REPOSITORY] [HERSHEY_DIR]
"""

import os
import sys

import stroke_outline

HERSHEY_DIR = "/usr/share/hershey-fonts"
HERSHEY_BASELINE = 9

WIDTHS = {
    1: "16 7 14 18 17 21 22 7 11 10 13 21 21 21 9 21 21 21 21 21 21 21 21 21 21 21 7 7 20 21 20 16 24 19 20 18 20 19 18 20 22 10 14 20 16 24 22 19 20 19 20 17 18 22 19 23 19 21 17 7 14 8 19 17 6 17 19 16 18 16 12 17 21 10 12 20 10 32 21 17 19 17 15 14 15 21 17 23 18 18 15 10 4 9 14",
    2: "6 3 6 6 6 7 6 4 5 5 6 6 6 6 4 6 6 6 6 6 6 6 6 6 6 6 5 5 6 6 5 6 6 6 6 6 6 6 6 6 6 5 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 5 6 5 6 6 6 6 6 6 6 6 5 6 6 5 6 6 5 6 6 6 6 6 6 6 5 6 6 6 6 6 6 6 3 6 6",
    3: "16 8 16 20 18 23 24 7 13 13 15 22 22 22 10 24 22 22 22 22 22 22 22 22 22 22 8 8 21 22 21 18 26 21 18 20 19 17 17 20 19 6 15 19 17 21 19 21 18 21 18 19 18 19 21 27 19 20 19 12 24 12 18 22 7 18 18 17 18 17 13 18 17 8 8 17 6 28 17 18 18 18 15 16 12 17 17 23 17 17 17 10 5 10 23",
    4: "16 9 14 18 17 21 23 8 11 10 13 21 21 21 8 21 21 21 21 21 21 21 21 21 21 21 8 8 20 21 20 15 24 26 22 21 21 20 22 22 22 19 18 22 20 27 23 23 20 23 22 21 21 22 21 25 21 21 18 7 17 8 19 20 7 14 16 12 15 12 12 16 16 8 8 15 8 24 16 16 16 16 12 14 9 16 15 23 17 16 15 11 6 9 20",
    5: "21 9 13 18 19 21 24 5 12 15 12 22 22 22 9 24 22 22 22 22 22 22 22 22 22 22 9 10 20 22 20 15 24 20 20 17 24 17 19 23 23 16 14 23 19 31 22 18 22 22 22 20 25 22 21 26 26 21 19 7 19 8 19 17 5 16 14 11 16 10 13 15 15 7 15 14 8 25 18 14 15 15 13 11 9 15 15 21 16 15 14 10 4 9 17",
    6: "12 6 14 18 17 21 22 6 10 11 13 22 22 22 9 14 22 22 22 22 22 22 22 22 22 22 6 6 20 22 20 15 24 19 17 19 17 15 14 18 18 4 14 17 13 20 18 19 17 19 17 17 15 18 17 22 17 17 17 7 14 8 19 17 6 16 15 15 16 15 10 16 15 7 9 13 4 26 15 16 15 16 9 14 10 15 14 19 14 15 14 10 4 9 14",
    7: "16 10 16 17 19 20 24 6 15 15 12 19 19 19 5 29 19 19 19 19 19 19 19 19 19 19 8 9 18 19 18 15 23 20 23 19 22 23 23 19 28 16 20 27 19 30 27 18 24 18 23 21 20 23 20 24 26 22 22 9 29 9 15 20 6 20 14 14 20 14 21 19 21 13 16 19 9 35 24 16 22 17 18 15 12 24 18 28 21 21 16 7 2 7 20",
    8: "18 7 15 20 19 23 24 7 12 12 15 23 23 23 8 25 23 23 23 23 23 23 23 23 23 23 7 7 21 23 21 17 26 23 22 20 22 21 21 23 25 12 16 24 20 26 24 21 22 21 23 19 20 25 23 27 23 24 19 12 27 12 21 23 7 20 21 18 21 18 14 19 23 12 11 22 12 34 23 19 21 21 18 16 16 23 21 27 21 21 17 10 5 10 23",
    9: "29 8 15 27 35 54 40 10 15 15 25 32 32 32 9 19 32 32 32 32 32 32 32 32 32 32 8 12 28 28 28 30 31 37 32 34 35 30 29 35 33 6 27 32 27 42 34 36 32 39 31 32 31 33 35 53 35 35 33 14 19 14 24 32 22 26 27 26 27 27 21 27 26 6 11 24 6 40 26 27 27 27 23 26 26 26 28 37 27 26 25 14 7 14 31",
    10: "21 14 14 31 27 40 32 10 17 17 24 33 33 33 13 40 33 33 33 33 32 33 33 32 33 33 13 19 25 29 25 26 26 36 32 34 33 31 28 33 30 15 28 34 29 38 32 33 30 33 30 31 33 32 34 58 31 35 33 22 26 22 29 29 10 28 30 29 30 29 18 29 30 14 18 30 14 40 27 29 30 30 21 27 18 27 29 40 31 28 27 20 13 19 29",
}

# font: (name, first code, count, top, descender, Hershey face; None: a design in FITTED)
FONTS = {
    1: ("Triplex", 32, 223, 24, -7, "rowmant"),
    2: ("Small", 32, 223, 7, -2, None),
    3: ("SansSerif", 1, 254, 25, -7, "rowmand"),
    4: ("Gothic", 32, 223, 25, -7, "gothgbt"),
    5: ("Script", 32, 223, 25, -12, "scripts"),
    6: ("Simplex", 32, 223, 28, -7, "rowmans"),
    7: ("TriplexScript", 32, 223, 24, -7, "timesib"),
    8: ("Complex", 32, 223, 28, -7, "timesr"),
    9: ("European", 32, 223, 45, -10, None),
    10: ("Bold", 32, 224, 53, -7, None),
}

# Glyphs that sit at a fixed offset from the source face's: (dx, dy) in font units.
SHIFTED = {
    1: {"1": (2, 0), "_": (0, -5), "^": (0, 7)},
    3: {"-": (1, 0), "_": (0, -9)},
    4: {"*": (1, -9), "1": (3, 0), "_": (0, -16)},
    5: {"_": (0, -5), "p": (-4, 0), "1": (4, 0), "|": (0, -1)},
    6: {"1": (4, 0), "_": (0, -5), "i": (2, 0)},
    7: {"1": (4, 0), "~": (0, 9)},
    8: {"*": (0, -3), ".": (0, -3), "1": (4, 0), "^": (0, 9), "~": (0, 7)},
}

# Glyphs whose strokes are those of a glyph of another face: "face:character".
OTHER_FACE = {
    1: {"^": "futuram:^", "`": "rowmans:`", "|": "futural:l"},
    3: {"'": "futuram:'", "_": "rowmand:-", "`": "futuram:'"},
    4: {"_": "gothgbt:-"},
    5: {c: "futural:" + c for c in "0123456789"} | {"#": "gothgbt:#", "|": "symbolic:("},
    6: {'"': "futuram:\"", "#": "gothgbt:#", "$": "timesr:$", "&": "futuram:&",
        "(": "futuram:(", ")": "futuram:)", "/": "symbolic:'", "|": "futural:l"},
    7: {"#": "gothgbt:#", "-": "rowmand:-", "`": "timesib:,"},
    8: {'"': "timesg:\"", "#": "gothgbt:#", ",": "cyrilc_1:,", ":": "greekc::",
        ";": "greekc:;"},
}


def read_face(path):
    """The glyphs of a .jhf file for codes 32 and up: (left, right, strokes) each. A glyph's
    record may run over several lines: its length is given by its pair count."""
    with open(path, encoding="latin-1") as f:
        text = f.read().replace("\r", "").replace("\n", "")
    glyphs, pos = [], 0
    while pos + 8 <= len(text):
        pairs = int(text[pos + 5:pos + 8])
        data = text[pos + 8:pos + 8 + 2 * pairs]
        pos += 8 + 2 * pairs
        left, right = ord(data[0]) - ord("R"), ord(data[1]) - ord("R")
        strokes, stroke = [], []
        for i in range(1, pairs):
            cx, cy = data[2 * i], data[2 * i + 1]
            if cx == " " and cy == "R":
                if stroke:
                    strokes.append(stroke)
                stroke = []
                continue
            stroke.append((ord(cx) - ord("R"), ord(cy) - ord("R")))
        if stroke:
            strokes.append(stroke)
        glyphs.append((left, right, strokes))
    return glyphs


FACES = {}


def face_glyph(face, ch):
    if face not in FACES:
        FACES[face] = read_face(os.path.join(HERSHEY_DIR, face + ".jhf"))
    return FACES[face][ord(ch) - 32]


def hershey_glyph(face, ch):
    """The Hershey glyph on the font grid: baseline at 0, y up, leftmost stroke at x = 0."""
    _, _, strokes = face_glyph(face, ch)
    xs = [x for s in strokes for x, _ in s]
    left = min(xs) if xs else 0
    return [[(x - left, HERSHEY_BASELINE - y) for x, y in s] for s in strokes]


# The fonts of our own design, drawn on rowmans. "heights": where the Hershey descender (-7),
# baseline (0), x-height (14) and capital top (21) land, in font units: the lowest and
# highest points of the drawn glyphs (for Bold, of its contours: the pen's centre keeps
# "pen" units inside them). "spacing": what the drawn glyph leaves free of its advance.
FITTED = {
    2: {"heights": (-2, 0, 4, 6), "spacing": 2, "pen": 0},
    9: {"heights": (-10, 0, 30, 42), "spacing": 6, "pen": 0},
    10: {"heights": (-11, 0, 30, 40), "spacing": 7, "pen": 3.5},
}
FITTED_FACE = "rowmans"
HERSHEY_HEIGHTS = (-7, 0, 14, 21)


def fitted_height(y, heights):
    """A Hershey height on the font's heights: linear between the marks, and beyond the
    outer ones along the nearest piece."""
    piece = 0
    while piece < len(HERSHEY_HEIGHTS) - 2 and y > HERSHEY_HEIGHTS[piece + 1]:
        piece += 1
    y0, y1 = HERSHEY_HEIGHTS[piece], HERSHEY_HEIGHTS[piece + 1]
    v0, v1 = heights[piece], heights[piece + 1]
    return v0 + (y - y0) * (v1 - v0) / (y1 - y0)


def fitted_glyph(ch, advance, fit):
    """The rowmans glyph on the font's heights, in exact (unrounded) font units. Its width is
    the advance less the spacing (less the pen for Bold), within 0.6-1.5 times the capitals'
    own scale so that narrow glyphs keep their shape: such a glyph is centred in the space."""
    strokes = hershey_glyph(FITTED_FACE, ch)
    pen = fit["pen"]
    low, base, middle, high = fit["heights"]
    heights = (low + pen, base + pen, middle - pen, high - pen)
    k = (heights[3] - heights[1]) / HERSHEY_HEIGHTS[3]
    xs = [x for s in strokes for x, _ in s]
    width = max(xs) if xs else 0
    room = max(advance - fit["spacing"] - 2 * pen, 0)
    kx = min(max(room / width, 0.6 * k), 1.5 * k) if width else k
    left = pen + max(room - width * kx, 0) / 2
    return [[(left + x * kx, fitted_height(y, heights)) for x, y in s] for s in strokes]


def rounded(strokes):
    """Strokes on whole font units. A stroke smaller than a unit (the dot of "!" or "i" in a
    small font) becomes a dot: a line from its centre to itself, which draws one pixel."""
    out = []
    for s in strokes:
        xs, ys = [x for x, _ in s], [y for _, y in s]
        if max(xs) - min(xs) < 1 and max(ys) - min(ys) < 1:
            centre = (int(round(sum(xs) / len(xs))), int(round(sum(ys) / len(ys))))
            out.append([centre, centre])
            continue
        pts = []
        for x, y in s:
            p = (int(round(x)), int(round(y)))
            if not pts or pts[-1] != p:
                pts.append(p)
        out.append(pts)
    return out


# Accented letters of the PC character set: (code, base letter, accent).
ACCENTED = [
    (128, "C", "cedilla"), (129, "u", "diaeresis"), (130, "e", "acute"),
    (131, "a", "circumflex"), (132, "a", "diaeresis"), (133, "a", "grave"), (134, "a", "ring"),
    (135, "c", "cedilla"), (136, "e", "circumflex"), (137, "e", "diaeresis"),
    (138, "e", "grave"), (139, "i", "diaeresis"), (140, "i", "circumflex"), (141, "i", "grave"),
    (142, "A", "diaeresis"), (143, "A", "ring"), (144, "E", "acute"), (147, "o", "circumflex"),
    (148, "o", "diaeresis"), (149, "o", "grave"), (150, "u", "circumflex"), (151, "u", "grave"),
    (152, "y", "diaeresis"), (153, "O", "diaeresis"), (154, "U", "diaeresis"),
    (160, "a", "acute"), (161, "i", "acute"), (162, "o", "acute"), (163, "u", "acute"),
    (164, "n", "tilde"), (165, "N", "tilde"),
]


def accent_strokes(accent, cx, bottom, unit):
    """Our own diacritic strokes centred on cx, standing `bottom` units up (cedilla: hanging
    from the baseline), sized by `unit` (a 24th of the capital height)."""
    u = unit

    def pts(*coords):
        return [(int(round(cx + x * u)), int(round(bottom + y * u))) for x, y in coords]

    if accent == "acute":
        return [pts((-1, 0), (2, 4))]
    if accent == "grave":
        return [pts((1, 0), (-2, 4))]
    if accent == "circumflex":
        return [pts((-3, 0), (0, 3), (3, 0))]
    if accent == "diaeresis":
        return [pts((-3, 1), (-3, 2)), pts((3, 1), (3, 2))]
    if accent == "ring":
        return [pts((0, 0), (2, 2), (0, 4), (-2, 2), (0, 0))]
    if accent == "tilde":
        return [pts((-4, 1), (-2, 3), (2, 1), (4, 3))]
    # cedilla, below the baseline
    return [[(int(round(cx)), 0), (int(round(cx)), int(round(-2 * u))),
             (int(round(cx + 2 * u)), int(round(-3 * u))), (int(round(cx)), int(round(-5 * u)))]]


def accented_glyph(glyphs, widths, unit, base, accent, clearance=0):
    """A letter of the font with our own diacritic over it (under it for the cedilla), sized
    by `unit` (a 24th of the capital height) and kept `clearance` further off the letter; an
    "i" loses its dot first."""
    strokes = [list(s) for s in glyphs[ord(base) - 32]]
    if base == "i" and len(strokes) > 1:
        strokes.remove(max(strokes, key=lambda s: min(y for _, y in s)))
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    cx = (min(xs) + max(xs)) / 2 if xs else widths[ord(base) - 32] / 2
    above = (max(ys) if ys else 24 * unit) + 2 * unit + clearance
    return strokes + accent_strokes(accent, cx, above, unit)


def font_glyphs(number):
    name, first, count, top, descender, face = FONTS[number]
    widths = [int(w) for w in WIDTHS[number].split()]
    fit = FITTED.get(number)
    glyphs = []
    for code in range(32, 127):
        ch = chr(code)
        if fit:
            glyphs.append(fitted_glyph(ch, widths[code - 32], fit))
            continue
        other = OTHER_FACE.get(number, {}).get(ch)
        strokes = hershey_glyph(*other.split(":", 1)) if other else hershey_glyph(face, ch)
        dx, dy = SHIFTED.get(number, {}).get(ch, (0, 0))
        glyphs.append([[(x + dx, y + dy) for x, y in s] for s in strokes])
    # Codes 127-255: accented letters built from the font's own, the "?" otherwise.
    unit = (fit["heights"][3] - fit["heights"][1] - 2 * fit["pen"]) / 24 if fit else top / 24
    clearance = 2 * fit["pen"] if fit else 0
    accented = {code: (base, accent) for code, base, accent in ACCENTED}
    question = ord("?") - 32
    for code in range(127, 256):
        if code in accented:
            base, accent = accented[code]
            glyphs.append(accented_glyph(glyphs, widths, unit, base, accent, clearance))
            widths.append(widths[ord(base) - 32])
        else:
            glyphs.append(glyphs[question])
            widths.append(widths[question])
    if fit and fit["pen"]:
        glyphs = outlined(glyphs, fit)
    elif fit:
        glyphs = [rounded(g) for g in glyphs]
    return name, first, count, top, descender, widths, glyphs


def outlined(glyphs, fit):
    """The closed contours of each glyph drawn with the font's pen."""
    done = {}
    out = []
    for strokes in glyphs:
        if id(strokes) not in done:
            done[id(strokes)] = stroke_outline.outline(strokes, fit["pen"])
        out.append(done[id(strokes)])
    return out


HEADER = """\
// Generated by tools/make_stroke_fonts.py from the public-domain Hershey font data
// (Debian's hershey-fonts-data): do not edit. Small, European and Bold are our own designs
// on the Hershey sans-serif, fitted to those fonts' heights and advance widths; Bold's glyphs
// are closed contours, the outlines of its strokes drawn with a broad pen. Codes 127 and up
// are accented letters built from the font's own with our diacritics, or else the font's "?".
#include "bgi/stroke_fonts.h"

namespace qv {

namespace {

"""


def generate():
    out = [HEADER]
    tables = []
    for number in range(1, 11):
        name, first, count, top, descender, widths, glyphs = font_glyphs(number)
        points, offsets = [], []
        for strokes in glyphs:
            offsets.append(len(points))
            for s in strokes:
                for i, (x, y) in enumerate(s):
                    points.append((x, y, 1 if i == 0 else 0))
        offsets.append(len(points))
        out.append(f"// {name}\n")
        out.append(f"constexpr StrokePoint k{name}Points[] = {{\n")
        line = "   "
        for x, y, move in points:
            item = f" {{{x}, {y}, {move}}},"
            if len(line) + len(item) > 98:
                out.append(line + "\n")
                line = "   "
            line += item
        out.append(line + "\n};\n")
        out.append(f"constexpr uint16_t k{name}Glyphs[] = {{\n")
        out.append(wrap(offsets) + "};\n")
        out.append(f"constexpr uint8_t k{name}Widths[] = {{\n")
        out.append(wrap(widths) + "};\n\n")
        tables.append(f"    {{{first}, {count}, {top}, {descender}, k{name}Points, "
                      f"k{name}Glyphs, k{name}Widths}},\n")
    out.append("}  // namespace\n\n")
    out.append("const StrokeFont kStrokeFonts[10] = {\n")
    out.extend(tables)
    out.append("};\n\n}  // namespace qv\n")
    return "".join(out)


def wrap(values):
    lines, line = [], "   "
    for v in values:
        item = f" {v},"
        if len(line) + len(item) > 98:
            lines.append(line)
            line = "   "
        line += item
    lines.append(line)
    return "\n".join(lines) + "\n"


def main():
    global HERSHEY_DIR
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    if len(sys.argv) > 2:
        HERSHEY_DIR = sys.argv[2]
    path = os.path.join(repo, "src", "bgi", "stroke_fonts.cpp")
    with open(path, "w") as f:
        f.write(generate())


if __name__ == "__main__":
    main()
