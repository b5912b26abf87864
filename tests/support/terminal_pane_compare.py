#!/usr/bin/env python3
"""Compares a tmux pane, as `capture-pane -e -p` prints it, with the program's JSON screen
dump: each of the dump's cells the same character (code page 437 as Unicode) in the same
colours (the DAC entries its attribute selects). Prints the first differences and exits 1
when there are any. Usage: terminal_pane_compare.py PANE.txt DUMP.json"""
import json
import re
import sys

# The attribute palette of the text modes after a mode set: colour 6 is DAC 14h (brown),
# 8-15 are DAC 38h-3Fh. The dump gives the DAC, not this palette; the viewer leaves it as set.
PALETTE = [0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F]
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def pane_cells(text):
    """Each line of the pane as a list of (character, fg, bg); colours as 'rrggbb' or None."""
    rows = []
    fg = bg = None
    for line in text.split("\n"):
        cells = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg = bg = None
                    elif p in (38, 48) and i + 4 < len(params) and params[i + 1] == 2:
                        rgb = "%02x%02x%02x" % tuple(params[i + 2:i + 5])
                        if p == 38:
                            fg = rgb
                        else:
                            bg = rgb
                        i += 4
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    i += 1
                pos = m.end()
                continue
            cells.append((line[pos], fg, bg))
            pos += 1
        rows.append(cells)
    return rows


def main():
    pane = pane_cells(open(sys.argv[1], encoding="utf-8").read())
    dump = json.load(open(sys.argv[2]))
    dac = dump["dac"]
    differences = []
    for row in range(dump["rows"]):
        text = dump["text"][row]
        attrs = bytes.fromhex(dump["attr"][row])
        for col in range(dump["cols"]):
            attr = attrs[col]
            want = (text[col], dac[PALETTE[attr & 15]],
                    dac[PALETTE[(attr >> 4) & (15 if not dump["blink"] else 7)]])
            got = pane[row][col] if row < len(pane) and col < len(pane[row]) else None
            # A blank cell's foreground is never seen: tmux may keep the colour of the cell
            # before it.
            if got is not None and want[0] == " " and got[0] == " ":
                got = (got[0], want[1], got[2])
            if got != want:
                differences.append("row %d col %d: pane %r, dump %r" % (row, col, got, want))
    if differences:
        print("%d cells differ" % len(differences))
        print("\n".join(differences[:10]))
        return 1
    print("pane equals the dump: %d x %d cells" % (dump["cols"], dump["rows"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
