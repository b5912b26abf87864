#!/usr/bin/env python3
"""Checks that the sources' includes read top-down: platform, core services, decoders,
formats, viewers, export, frame. A file may include its own layer and the ones below it,
never one above; the export includes no viewer. Prints every include that breaks the rule
and exits 1 when there is one."""
import pathlib
import re
import sys

SRC = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")

# The text, picture and RIPscrip folders hold decoders and viewers side by side: these are
# their viewers (and the screens the viewers draw on); every other file there is a decoder.
VIEWERS = {
    "text/bin_viewer", "text/line_viewer", "text/smooth_viewer", "text/text_viewer",
    "text/live_display", "text/glide", "text/sauce_box", "text/viewer_path",
    "picture/picture_viewer", "picture/display/picture_display",
    "picture/display/picture_screen", "rip/rip_viewer",
}
RANK = {"platform": 0, "data": 1, "core": 1, "decoder": 2, "formats": 3, "viewer": 4,
        "export": 5, "frame": 6}


def layer(path: str) -> str:
    stem = re.sub(r"\.(h|cpp)$", "", path)
    top = stem.split("/")[0]
    if top in ("text", "picture", "rip"):
        return "viewer" if stem in VIEWERS else "decoder"
    if top in RANK:
        return top
    return "frame"  # main.cpp, session.*, core_guard.h


def main() -> int:
    faults = []
    for file in sorted(SRC.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        own = file.relative_to(SRC).as_posix()
        mine = layer(own)
        for n, line in enumerate(file.read_text().splitlines(), 1):
            m = re.match(r'#include "([^"]+)"', line)
            if not m or not (SRC / m.group(1)).exists():
                continue
            theirs = layer(m.group(1))
            above = RANK[theirs] > RANK[mine]
            export_viewer = mine == "export" and theirs == "viewer"
            if above or export_viewer:
                faults.append(f"{own}:{n}: the {mine} layer includes {m.group(1)} ({theirs})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
