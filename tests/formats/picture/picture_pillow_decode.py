#!/usr/bin/env python3
"""Decodes pictures with Pillow for the comparison test: for each file named on standard
input (one path a line, numbered from 0) writes OUT/N.ppm (binary RGB) and OUT/N.mode
(Pillow's mode before conversion), or OUT/N.err when Pillow cannot decode it."""
import os
import sys

from PIL import Image


def gif_background(path):
    """The RGB of the logical screen's background colour (black without a global table)."""
    with open(path, "rb") as f:
        head = f.read(13)
        flags, index = head[10], head[11]
        if not flags & 0x80 or index >= 2 << (flags & 7):
            return (0, 0, 0)
        f.seek(13 + 3 * index)
        return tuple(f.read(3))


def last_gif_frame(im, path):
    """The picture an animation's first play ends on, its transparent pixels showing the
    background colour: what a screen without an alpha channel shows."""
    im.seek(im.n_frames - 1)
    rgba = im.convert("RGBA")
    back = Image.new("RGBA", rgba.size, gif_background(path) + (255,))
    return Image.alpha_composite(back, rgba).convert("RGB")


def over_black(im):
    """The picture with its transparency composited over black, each channel
    (value * alpha + 127) // 255."""
    if "A" not in im.mode and "transparency" not in im.info:
        return im.convert("RGB")
    rgba = im.convert("RGBA").tobytes()
    out = bytearray(len(rgba) // 4 * 3)
    for i in range(len(rgba) // 4):
        a = rgba[4 * i + 3]
        for c in range(3):
            out[3 * i + c] = (rgba[4 * i + c] * a + 127) // 255
    return Image.frombytes("RGB", im.size, bytes(out))


def main():
    out = sys.argv[1]
    for n, path in enumerate(line.rstrip("\n") for line in sys.stdin):
        try:
            with Image.open(path) as im:
                im.load()
                mode = im.mode
                if path.lower().endswith(".gif"):
                    rgb = last_gif_frame(im, path)
                elif path.lower().endswith(".png"):
                    rgb = over_black(im)
                else:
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
