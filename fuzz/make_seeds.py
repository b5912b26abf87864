#!/usr/bin/env python3
"""Writes the team's own seed inputs for the fuzz targets into DIR/<kind>/.

Kinds: ansi, bin, rip, list_file, command_line, settings, directory, archive, png. Each seed
is small and reaches a different part of its reader; the fuzzer takes it from there.
"""
import os
import struct
import sys
import zlib


def sauce(width=80, height=25, datatype=1, filetype=1, title=b"Seed", flags=0):
    r = bytearray(b"SAUCE00")
    r += title.ljust(35, b" ") + b"Team".ljust(20, b" ") + b"Quorvane".ljust(20, b" ")
    r += b"20240101" + (0).to_bytes(4, "little") + bytes([datatype, filetype])
    r += width.to_bytes(2, "little") + height.to_bytes(2, "little") + bytes(4)
    r += bytes([0, flags]) + bytes(22)
    assert len(r) == 128
    return bytes(r)


def ansi_seeds():
    e = b"\x1b["
    return {
        "sgr": e + b"0;1;5;31;44mA" + e + b"38;5;1mB" + e + b"0m\r\n",
        "cursor": e + b"10;20HX" + e + b"5AY" + e + b"3BZ" + e + b"4CW" + e + b"2DV" + e + b"s" + e + b"u",
        "erase": b"line\r\n" + e + b"2J" + e + b"K" + e + b"1K" + e + b"0J",
        "wrap": (b"0123456789" * 20) + b"\n\tTab\x08\x07\r\n",
        "params": e + b"1;2;3;4;5;6;7;8;9m" + e + b";;;H" + e + b"999999999999B" + e + b"?7h",
        "sauce": b"Hello\r\n\x1a" + sauce(),
        "tall": b"".join(b"%d\r\n" % i for i in range(300)),
        "music": e + b"MFT120L4CDE\x0e" + e + b"=7h",
        "unix": b"one\ntwo\n\tthree\n" + e + b"91;104mbright" + e + b"22;25;27;39;49m\n",
        "mac": b"one\rtwo\r" + e + b"?33hice" + e + b"?33l\r",
        "strings": b"\x1bPq#0;2;0;0;0#0~~\x1b\\\x1b]0;title\x07\x1b7ab\x1b8" + e + b"0;40 D" + e + b"2*r",
        "margin": b"row" + e + b"77Cnext" + e + b"79C" + e + b"C" + e + b"31m" + e + b"5Cx\r\n",
        "truecolor": e + b"1;38;2;255;128;0;48;2;1;2;3mA" + e + b"38:2::9:8:7mB" + e + b"48;5;200mC"
        + e + b"31m" + e + b"1;10;20;30tD" + e + b"0;1;2;3tE" + e + b"8;25;80t" + e + b"0mF",
        "wide": (b"x" * 300) + e + b"500C\ty\r\n\x1a" + sauce(width=160, flags=0x0B),
        "narrow": (b"n" * 50) + b"\r\n\x1a" + sauce(width=7, flags=1),
        "utf8": "\ufeff\u2588\u2591\u2554\u00e9\u20ac\u4e2d\x1b[31m\u2592".encode() + b"\xe2",
        "font": b"font\r\n\x1a" + sauce()[:106] + b"IBM EGA43 866".ljust(22, b"\0"),
        "pipe": b"|07Menu |14[|15Q|14]|03uit |23|00on grey|| |3|99\r\n" + e + b"31m|12x|",
        "wwiv": b"\x034W\x036W\x039W\x03x\x03" + e + b"1mA\x03",
        "wildcat": b"@1F@a@8e@b@CLS@@0F@c@X1F@@@1Z@d@",
        "comments": b"c\x1aCOMNT" + b"comment".ljust(64, b" ") + sauce()[:104] + bytes([1]) + sauce()[105:],
    }


def bin_seeds():
    cells = bytes(b for i in range(160 * 30) for b in (65 + i % 26, i % 256))
    return {
        "wide": cells + b"\x1a" + sauce(width=160, height=30, datatype=5, filetype=80),
        "tinfo": bytes(160 * 25) + b"\x1a" + sauce(width=80, datatype=5, filetype=1),
        "zero_width": bytes(320) + b"\x1a" + sauce(width=0, datatype=5, filetype=0),
        "no_sauce": bytes(4000),
    }


def rip_seeds():
    return {
        "scene": b"!|*|c0F|L00001010|R1020304|C0A0A05|o0A0A0505|B00003030|"
                 b"P03000005050A0A|p0300000505|l0300000505|S0101|B1010202|"
                 b"Y00000200|@0A0AHello|Z00000102030405060708|A0A0A000505|F0505|#|#|#\r\n",
        "text": b"!|T Hello world|W00|=00000001|a0101|e|E|g0A0A|m0A0A|X0101|v00002020|\r\n",
        "clip": b"!|1C000000001010|1P0000000000|1K|1B0000000000000000000000|\r\n",
        "long": b"!|" + b"L00001010|" * 200 + b"\\\r\n|#\r\n",
    }


def list_file_seeds():
    return {
        "names": b"art.ans\n*.ans\n; remark\n   art.ans\nc:art.ans\nd:art.ans\n\n",
        "masks": b"*.*\n???.ans\nA*\n" + b"x" * 300 + b"\n",
    }


def command_line_seeds():
    return {
        "switches": b"-F:3\0-B:5\0-C:GI\0-S:SA\0-R:1\0-V\0art.ans",
        "list": b"@list.txt",
        "bad": b"-Q\0/X\0-F:9",
        "names": b"*.ans\0*.bin\0dir\0a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k\0l\0m",
    }


def settings_seeds():
    block = bytearray(449)
    block[0:6] = b"QN\0\xb2\x01\x40"
    block[6:10] = b"*.*\0"
    block[327:336] = b"pkzip.exe"
    block[388:399] = b"pkunzip.exe"
    odd = bytearray(block)
    odd[3:6] = b"\xff\xff\xff"
    return {"defaults": bytes(block), "all_bits": bytes(odd), "short": bytes(block[:100]),
            "prefixed": b"MZ" + bytes(600) + bytes(block)}


def directory_seeds():
    return {
        "plain": b"a.ans\nb.bin\nc.rip\nsub/\nZ.TXT\nnoext\npipe.ans|\n",
        "odd": b"\x01\x02\x1b[31m.ans\n" + b"L" * 200 + b".ans\n.hidden\n..\n-dash\n\xff\xfe.txt\n",
    }


def archive_seeds():
    import io
    import tarfile
    import zipfile
    art = b"\x1b[1;33mseed\r\n" + sauce()
    stored, deflated, tgz = io.BytesIO(), io.BytesIO(), io.BytesIO()
    with zipfile.ZipFile(stored, "w", zipfile.ZIP_STORED) as z:
        z.writestr("a.ans", art)
        z.writestr("sub/b.bin", bytes(320) + sauce(width=160, datatype=5, filetype=80))
        z.writestr("../up.ans", art)
    inner = stored.getvalue()
    with zipfile.ZipFile(deflated, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("x.ans", art * 20)
        z.writestr("inner.zip", inner)
    with tarfile.open(fileobj=tgz, mode="w:gz") as t:
        info = tarfile.TarInfo("t/a.ans")
        info.size = len(art)
        t.addfile(info, io.BytesIO(art))
    return {"stored": inner, "deflated": deflated.getvalue(), "tgz": tgz.getvalue(),
            "cut": deflated.getvalue()[:len(deflated.getvalue()) // 2]}


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_filter(kind, row, prior, bpp):
    """Filters one scanline with filter type KIND (0-4) so every unfilterer gets exercised."""
    out = bytearray()
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prior[i]
        c = prior[i - bpp] if i >= bpp else 0
        if kind == 1:
            x -= a
        elif kind == 2:
            x -= b
        elif kind == 3:
            x -= (a + b) // 2
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            x -= a if pa <= pb and pa <= pc else (b if pb <= pc else c)
        out.append(x & 0xFF)
    return bytes([kind]) + bytes(out)


def png_rows(samples, width, height, bits, channels):
    """Packs a height x width x channels grid of samples into filtered scanlines."""
    bpp = max(1, bits * channels // 8)
    data, prior = bytearray(), None
    for y in range(height):
        row = bytearray()
        if bits < 8:
            acc, used = 0, 0
            for x in range(width):
                acc = (acc << bits) | samples[y][x][0]
                used += bits
                if used == 8:
                    row.append(acc)
                    acc, used = 0, 0
            if used:
                row.append(acc << (8 - used))
        else:
            for x in range(width):
                for v in samples[y][x]:
                    row += v.to_bytes(bits // 8, "big")
        prior = prior if prior is not None else bytes(len(row))
        data += png_filter(y % 5, row, prior, bpp)
        prior = bytes(row)
    return bytes(data)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def png_file(width, height, bits, colour, pixel, interlace=False, extra=b"", idat_parts=1):
    """A whole PNG whose samples come from pixel(x, y) -> tuple; EXTRA chunks go before IDAT."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    grid = [[pixel(x, y) for x in range(width)] for y in range(height)]
    if not interlace:
        raw = png_rows(grid, width, height, bits, channels)
    else:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            sub = [row[x0::dx] for row in grid[y0::dy]]
            if sub and sub[0]:
                raw += png_rows(sub, len(sub[0]), len(sub), bits, channels)
    packed = zlib.compress(raw, 9)
    step = -(-len(packed) // idat_parts)
    idats = b"".join(png_chunk(b"IDAT", packed[i:i + step]) for i in range(0, len(packed), step))
    header = struct.pack(">IIBBBBB", width, height, bits, colour, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra + idats
            + png_chunk(b"IEND", b""))


def png_seeds():
    palette = png_chunk(b"PLTE", bytes(v for i in range(16) for v in (i * 16, 255 - i * 16, i * 8)))
    trns = png_chunk(b"tRNS", bytes([0, 128, 255]))
    text = png_chunk(b"tEXt", b"Comment\0seed") + png_chunk(b"gAMA", struct.pack(">I", 45455))
    return {
        "grey8": png_file(13, 9, 8, 0, lambda x, y: ((x * 19 + y * 7) & 0xFF,), extra=text),
        "grey1": png_file(17, 5, 1, 0, lambda x, y: ((x ^ y) & 1,)),
        "grey4_interlaced": png_file(11, 10, 4, 0, lambda x, y: ((x + y) & 15,), interlace=True),
        "palette4": png_file(9, 7, 4, 3, lambda x, y: ((x * 3 + y) & 15,), extra=palette + trns),
        "palette2": png_file(6, 6, 2, 3, lambda x, y: ((x + 2 * y) & 3,), extra=palette),
        "rgb8": png_file(10, 8, 8, 2, lambda x, y: (x * 25, y * 30, (x * y) & 0xFF),
                         idat_parts=4),
        "rgba8_interlaced": png_file(12, 12, 8, 6, lambda x, y: (x * 20, 255 - y * 20, 90, x * y),
                                     interlace=True),
        "grey_alpha16": png_file(5, 4, 16, 4, lambda x, y: (x * 9000, y * 16000)),
        "rgb16_interlaced": png_file(9, 9, 16, 2, lambda x, y: (x * 7000, y * 7000, 30000),
                                     interlace=True, idat_parts=3),
        "one_pixel": png_file(1, 1, 8, 6, lambda x, y: (1, 2, 3, 4)),
    }


def main():
    out = sys.argv[1]
    for kind, seeds in [("ansi", ansi_seeds()), ("bin", bin_seeds()), ("rip", rip_seeds()),
                        ("list_file", list_file_seeds()),
                        ("command_line", command_line_seeds()),
                        ("settings", settings_seeds()), ("directory", directory_seeds()),
                        ("archive", archive_seeds()), ("png", png_seeds())]:
        os.makedirs(os.path.join(out, kind), exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(out, kind, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
