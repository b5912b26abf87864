#!/usr/bin/env python3
"""Checks that the sources' includes read bottom to top. A file's layer is the first folder
of its path under src/; it may include its own layer and the ones below it, never one above
it, and the export never includes a viewer. One rule more: the decoders in formats/ include
nothing of the emulated machine but its character set, so that they read bytes and nothing
else. Prints every include that breaks a rule, with the rule, and exits 1 when there is one."""
import pathlib
import re
import sys

SRC = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")

# Bottom to top; view and export stand side by side. Files directly under src/ (main.cpp and
# the header forced into the program logic) are above every layer.
ORDER = ["data", "dos", "machine", "png", "bgi", "formats", "screen", ("view", "export"), "index",
         "app", "backends"]
RANK = {}
for rank, entry in enumerate(ORDER):
    for name in entry if isinstance(entry, tuple) else (entry,):
        RANK[name] = rank
TOP = len(ORDER)
# What formats/ may take from the machine: the character set that text decodes into.
FORMATS_FROM_MACHINE = {"machine/cp437.h"}


def layer(path: str) -> str:
    first = path.split("/")[0]
    return first if first in RANK else "main"


def rank(name: str) -> int:
    return RANK.get(name, TOP)


def broken_rule(own: str, included: str) -> str:
    mine, theirs = layer(own), layer(included)
    if rank(theirs) > rank(mine):
        return f"the {mine} layer includes {theirs}/, a layer above it"
    if mine == "export" and theirs == "view":
        return "the export includes a viewer; it draws from the decoders alone"
    if mine == "index" and theirs == "view":
        return "the index includes a viewer; it reads files as the export does"
    if mine == "formats" and theirs == "machine" and included not in FORMATS_FROM_MACHINE:
        return "a decoder includes the emulated machine; decoders read bytes, not the screen"
    return ""


def main() -> int:
    faults = []
    for file in sorted(SRC.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        own = file.relative_to(SRC).as_posix()
        for n, line in enumerate(file.read_text().splitlines(), 1):
            m = re.match(r'#include "([^"]+)"', line)
            if not m or not (SRC / m.group(1)).exists():
                continue
            rule = broken_rule(own, m.group(1))
            if rule:
                faults.append(f"{own}:{n}: includes {m.group(1)}: {rule}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
