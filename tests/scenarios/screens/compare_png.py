#!/usr/bin/env python3
"""Compares a screenshot with its reference picture, pixel for pixel.

    compare_png.py SHOT.png REF.png [--mask X0,Y0,X1,Y1]... [--update]

Masked rectangles (screen pixels, right and bottom exclusive) hold what
differs from one machine to the next, the run directory's path; they are
painted over in both pictures before the comparison. The pictures agree
when their sizes and every pixel are the same.

Without --update: exit 0 when they agree; otherwise (or when there is no
reference yet) REF.new.png gets the screenshot and REF.diff.png the
difference (the screenshot faded, the pixels that differ in red), and the
exit status is 1. With --update the masked screenshot becomes the
reference, stored as a palette PNG to keep it small; exit 0."""
import os
import sys

from PIL import Image, ImageDraw

MASK_FILL = (160, 160, 160)


def parse(argv):
    shot, ref, masks, update = None, None, [], False
    args = iter(argv)
    for a in args:
        if a == "--update":
            update = True
        elif a == "--mask":
            x0, y0, x1, y1 = (int(v) for v in next(args).split(","))
            masks.append((x0, y0, x1 - 1, y1 - 1))
        elif shot is None:
            shot = a
        elif ref is None:
            ref = a
        else:
            raise SystemExit("compare_png.py: too many pictures: " + a)
    if shot is None or ref is None:
        raise SystemExit(__doc__)
    return shot, ref, masks, update


def masked(img, masks):
    img = img.convert("RGB")
    draw = ImageDraw.Draw(img)
    for box in masks:
        draw.rectangle(box, fill=MASK_FILL)
    return img


def store(img, path):
    """A screen holds at most 256 colours: kept exactly as a palette PNG."""
    colours = img.getcolors(256)
    if colours is None:
        img.save(path, optimize=True)
        return
    palette = [c for _, c in colours]
    index = {c: i for i, c in enumerate(palette)}
    out = Image.new("P", img.size)
    out.putpalette([v for c in palette for v in c])
    out.putdata([index[px] for px in img.getdata()])
    out.save(path, optimize=True)


def difference(shot, ref):
    """The screenshot faded to a quarter of its contrast, differing pixels red."""
    faded = Image.eval(shot, lambda v: 192 + v // 4)
    if ref is not None and ref.size == shot.size:
        a, b = shot.load(), ref.load()
        out = faded.load()
        w, h = shot.size
        for y in range(h):
            for x in range(w):
                if a[x, y] != b[x, y]:
                    out[x, y] = (255, 0, 0)
    return faded


def main(argv):
    shot_path, ref_path, masks, update = parse(argv)
    shot = masked(Image.open(shot_path), masks)
    base = ref_path[:-4] if ref_path.endswith(".png") else ref_path
    if update:
        store(shot, ref_path)
        for stale in (base + ".new.png", base + ".diff.png"):
            if os.path.exists(stale):
                os.remove(stale)
        return 0
    ref = masked(Image.open(ref_path), masks) if os.path.exists(ref_path) else None
    if ref is not None and ref.size == shot.size and ref.tobytes() == shot.tobytes():
        return 0
    store(shot, base + ".new.png")
    difference(shot, ref).save(base + ".diff.png", optimize=True)
    if ref is None:
        why = "no reference picture"
    elif ref.size != shot.size:
        why = "size %dx%d, reference %dx%d" % (shot.size + ref.size)
    else:
        n = sum(1 for p, q in zip(shot.getdata(), ref.getdata()) if p != q)
        why = "%d pixels differ" % n
    print("%s: %s; the screen is in %s, the difference in %s" %
          (os.path.basename(ref_path), why, base + ".new.png", base + ".diff.png"),
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
