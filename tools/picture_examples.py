#!/usr/bin/env python3
"""Makes the project's own example pictures in examples/: procedural artwork (plasma,
rings, gradients) written as GIF, BMP, PCX and JPEG in the depths the viewers show.

Run from anywhere: python3 tools/picture_examples.py [OUTPUT_DIR]
Needs Pillow. The 16-colour PCX (1 bit in 4 planes) is encoded here, since Pillow does not
write that layout.
"""
import math
import os
import struct
import sys

from PIL import Image


def plasma(width, height, scale=1.0):
    """An 8-bit index picture of interfering waves."""
    img = Image.new("P", (width, height))
    px = img.load()
    for y in range(height):
        for x in range(width):
            v = (math.sin(x / (16.0 * scale)) + math.sin(y / (9.0 * scale))
                 + math.sin((x + y) / (23.0 * scale)) + math.sin(math.hypot(x - width / 2, y - height / 2) / (11.0 * scale)))
            px[x, y] = int((v + 4) * 31.99) & 255
    return img


def fire_palette():
    pal = []
    for i in range(256):
        r = min(255, i * 3)
        g = max(0, min(255, (i - 85) * 3))
        b = max(0, min(255, (i - 170) * 3))
        pal += [r, g, b]
    return pal


def ocean_palette():
    pal = []
    for i in range(256):
        t = i / 255.0
        pal += [int(40 + 60 * math.sin(t * 6.28) ** 2), int(80 + 170 * t), int(120 + 135 * math.cos(t * 3.14) ** 2)]
    return pal


def rings_rgb(width, height):
    img = Image.new("RGB", (width, height))
    px = img.load()
    for y in range(height):
        for x in range(width):
            d = math.hypot(x - width * 0.4, y - height * 0.55)
            px[x, y] = (int(127 + 127 * math.sin(d / 7.0)) & 255,
                        (x * 255 // max(1, width - 1)) & 255,
                        int(127 + 127 * math.cos((x - y) / 13.0)) & 255)
    return img


def pcx_rle(data):
    out = bytearray()
    i = 0
    while i < len(data):
        v = data[i]
        n = 1
        while i + n < len(data) and data[i + n] == v and n < 63:
            n += 1
        if n > 1 or (v & 0xC0) == 0xC0:
            out += bytes([0xC0 | n, v])
        else:
            out.append(v)
        i += n
    return bytes(out)


def write_pcx16(img, path):
    """1 bit in 4 planes, the palette in the header's 16 entries."""
    width, height = img.size
    bplin = ((width + 15) // 16) * 2
    pal = img.getpalette()[:48]
    header = struct.pack("<BBBBHHHHHH48sBBHHHH54s", 10, 5, 1, 1, 0, 0, width - 1, height - 1,
                         72, 72, bytes(pal), 0, 4, bplin, 1, 0, 0, b"\0" * 54)
    body = bytearray()
    px = img.load()
    for y in range(height):
        line = bytearray()
        for plane in range(4):
            row = bytearray(bplin)
            for x in range(width):
                if (px[x, y] >> plane) & 1:
                    row[x // 8] |= 0x80 >> (x % 8)
            line += row
        body += pcx_rle(line)
    with open(path, "wb") as f:
        f.write(header + body)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "examples")
    os.makedirs(out, exist_ok=True)

    fire = plasma(320, 200)
    fire.putpalette(fire_palette())
    fire.save(os.path.join(out, "pic-plasma.gif"), interlace=False)

    ocean = plasma(640, 480, 2.0)
    ocean.putpalette(ocean_palette())
    ocean.save(os.path.join(out, "pic-ocean-interlaced.gif"), interlace=True)

    waves = plasma(400, 300, 1.5)
    waves.putpalette(ocean_palette())
    waves.save(os.path.join(out, "pic-waves-8bit.bmp"))

    rings = rings_rgb(320, 200)
    rings.save(os.path.join(out, "pic-rings-24bit.bmp"))

    flame = plasma(320, 200, 0.7)
    flame.putpalette(fire_palette())
    flame.save(os.path.join(out, "pic-flame-256.pcx"))

    sixteen = plasma(320, 200, 1.2).point(lambda v: v >> 4)
    ega = [0, 0, 0, 0, 0, 170, 0, 170, 0, 0, 170, 170, 170, 0, 0, 170, 0, 170, 170, 85, 0, 170, 170, 170,
           85, 85, 85, 85, 85, 255, 85, 255, 85, 85, 255, 255, 255, 85, 85, 255, 85, 255, 255, 255, 85, 255, 255, 255]
    sixteen.putpalette(ega + [0] * (768 - 48))
    write_pcx16(sixteen, os.path.join(out, "pic-tiles-16.pcx"))

    rings_rgb(640, 480).save(os.path.join(out, "pic-rings-colour.jpg"), quality=88)
    plasma(320, 200, 1.3).convert("L").save(os.path.join(out, "pic-plasma-grey.jpg"), quality=90)


if __name__ == "__main__":
    main()
