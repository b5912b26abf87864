#!/usr/bin/env python3
"""Decodes pictures with Pillow for the comparison test: for each file named on standard
input (one path a line, numbered from 0) writes OUT/N.ppm (binary RGB) and OUT/N.mode
(Pillow's mode before conversion), or OUT/N.err when Pillow cannot decode it."""
import os
import sys

from PIL import Image


def main():
    out = sys.argv[1]
    for n, path in enumerate(line.rstrip("\n") for line in sys.stdin):
        try:
            with Image.open(path) as im:
                im.load()
                mode = im.mode
                rgb = im.convert("RGB")
            with open(os.path.join(out, "%d.ppm" % n), "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % rgb.size)
                f.write(rgb.tobytes())
            with open(os.path.join(out, "%d.mode" % n), "w") as f:
                f.write(mode)
        except Exception as e:  # noqa: BLE001 - any failure means "Pillow cannot decode it"
            with open(os.path.join(out, "%d.err" % n), "w") as f:
                f.write(str(e))


if __name__ == "__main__":
    main()
