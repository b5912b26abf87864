#!/usr/bin/env python3
"""Writes examples/night_harbour.rip, our own RIPscrip scene: lines in every style, fills
and patterns, flood fills, text in several fonts, Bezier curves and the clipboard.
Usage: rip_make_example.py [OUTPUT]"""
import os
import sys

DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def n(v):
    """A two-digit base-36 number."""
    return DIGITS[v // 36] + DIGITS[v % 36]


def cmd(letter, *numbers):
    return "|" + letter + "".join(n(v) for v in numbers)


def pts(points):
    return n(len(points)) + "".join(n(x) + n(y) for x, y in points)


def scene():
    lines = []
    add = lambda *cmds: lines.append("!" + "".join(cmds))
    add(cmd("*"), cmd("Q", 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63))
    # Sky and sea.
    add(cmd("S", 1, 1), cmd("B", 0, 0, 639, 200), cmd("S", 1, 9), cmd("B", 0, 201, 639, 349))
    add(cmd("S", 9, 1), cmd("B", 0, 150, 639, 200))
    # Moon with a crescent shadow.
    add(cmd("c", 14), cmd("S", 1, 14), cmd("o", 520, 60, 34, 26))
    add(cmd("c", 1), cmd("S", 1, 1), cmd("o", 535, 52, 30, 24))
    # Stars, plotted with the remembered colour.
    add(cmd("c", 15), *(cmd("X", x, y) for x, y in
                         [(40, 30), (95, 70), (160, 22), (230, 55), (300, 18), (380, 80),
                          (430, 35), (600, 120), (70, 120), (340, 110)]))
    # Hills, then a lighthouse as a filled polygon with a striped pattern.
    add(cmd("c", 2), cmd("S", 1, 2),
        cmd("p") + pts([(0, 200), (90, 150), (200, 185), (260, 200)]))
    add(cmd("c", 8), cmd("S", 7, 7),
        cmd("p") + pts([(120, 175), (150, 175), (144, 80), (126, 80)]))
    add(cmd("c", 14), cmd("S", 1, 14), cmd("I", 135, 70, 0, 180, 14))
    add(cmd("c", 14), cmd("=", 0, 0, 0, 3), cmd("L", 150, 70, 300, 40), cmd("L", 150, 72, 300, 100))
    # The light's beams in the other line styles.
    add(cmd("=", 1, 0, 0, 1), cmd("L", 150, 74, 320, 130), cmd("=", 2, 0, 0, 1),
        cmd("L", 150, 76, 330, 150), cmd("=", 3, 0, 0, 1), cmd("L", 150, 78, 330, 170))
    add(cmd("=", 4, 0x55, 0x55 // 255, 1), cmd("L", 120, 74, 20, 140), cmd("=", 0, 0, 0, 1))
    # A boat: hull as polygon and flood fill, sail from Bezier curves.
    add(cmd("c", 6), cmd("P") + pts([(300, 260), (460, 260), (430, 290), (330, 290)]))
    add(cmd("S", 1, 6), cmd("F", 380, 275, 6))
    add(cmd("c", 15), cmd("L", 380, 260, 380, 170))
    add(cmd("Z", 380, 175, 420, 190, 440, 230, 445, 255, 50),
        cmd("L", 445, 255, 380, 255))
    add(cmd("S", 10, 15), cmd("F", 395, 230, 15))
    # Waves: Bezier curves in light cyan.
    add(cmd("c", 11), *(cmd("Z", x, 300, x + 20, 290, x + 40, 310, x + 60, 300, 20)
                        for x in range(0, 600, 60)))
    # Rows copied: the line of waves repeated lower down.
    add(cmd("1G", 0, 288, 639, 312, 0, 318))
    # The clipboard: the moon copied and pasted into the sea as its reflection, in XOR mode,
    # and once more as it is.
    add(cmd("1C", 484, 32, 556, 88) + "0", cmd("1P", 484, 226, 1) + "0",
        cmd("1P", 20, 8, 0) + "0")
    # A framed sign with text in several fonts and sizes.
    add(cmd("c", 15), cmd("S", 11, 0), cmd("B", 20, 215, 250, 285), cmd("R", 20, 215, 250, 285))
    add(cmd("c", 14), cmd("Y", 1, 0, 3, 0), cmd("@", 30, 218) + "Night Harbour")
    add(cmd("c", 15), cmd("Y", 5, 0, 2, 0), cmd("@", 30, 250) + "a Quorvane scene")
    add(cmd("c", 12), cmd("Y", 0, 0, 1, 0), cmd("m", 30, 272), cmd("T") + "8x8 default font")
    add(cmd("c", 10), cmd("Y", 4, 1, 2, 0), cmd("@", 600, 150) + "Gothic")
    # A viewport with clipping: a circle cut by its edge.
    add(cmd("v", 560, 200, 639, 260), cmd("c", 13), cmd("C", 40, 50, 30),
        cmd("v", 0, 0, 639, 349))
    # A long line split by a backslash continuation.
    lines.append("!" + cmd("c", 7) + "|L" + n(0) + n(349) + "\\")
    lines.append(n(639) + n(349))
    lines.append("!|#")
    return "\r\n".join(lines) + "\r\n\x1a"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples",
                                                             "night_harbour.rip")
    with open(out, "w", newline="") as f:
        f.write(scene())


if __name__ == "__main__":
    main()
