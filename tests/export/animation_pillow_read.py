# Reads an animation (GIF, APNG or WebP) with Pillow and prints one line:
# "FORMAT WIDTH HEIGHT FRAMES TOTAL_MS"; for each time given (milliseconds from the start),
# writes the picture the animation shows then as OUTDIR/at-<time>.png.
import sys

from PIL import Image


def main():
    path, outdir, times = sys.argv[1], sys.argv[2], [float(t) for t in sys.argv[3:]]
    im = Image.open(path)
    starts = []
    total = 0
    for i in range(getattr(im, "n_frames", 1)):
        im.seek(i)
        im.load()
        starts.append(total)
        total += im.info.get("duration", 0)
    print(im.format, im.size[0], im.size[1], len(starts), int(round(total)))
    for t in times:
        shown = max(i for i, start in enumerate(starts) if start <= t)
        im.seek(shown)
        im.convert("RGB").save("%s/at-%d.png" % (outdir, int(t)))


main()
