#!/usr/bin/env python3
"""Checks the screenshots of scanwin_screens.script.

    scanwin_screens_check.py BED.png SCAN.png

BED.png must show the scan bed in its black frame with a prescan picture
of many gray levels in it, the two rulers against the bed's top and left
edges with black ticks and numbers on white, and the scan control dialog
beside it with legible text. SCAN.png must show the scanned area in
colour. The bed is found by its frame: the black column of 322 pixels
that is its right edge, the bed's 200 x 320 pixels lying to the left of
it and above the frame's bottom edge."""
import sys

from PIL import Image

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
BED_W, BED_H = 200, 320
FRAME_H = BED_H + 2

failures = []


def expect(what, ok, found):
    if not ok:
        failures.append(f"{what}: {found}")


def black_runs(img, x, top, bottom):
    """Lengths and starts of the runs of black pixels down column x."""
    runs, start = [], None
    for y in range(top, bottom):
        if img.getpixel((x, y)) == BLACK:
            if start is None:
                start = y
        elif start is not None:
            runs.append((y - start, start))
            start = None
    if start is not None:
        runs.append((bottom - start, start))
    return runs


def find_bed(img, max_x):
    """The bed's box (left, top, right, bottom) from the right edge of its
    frame: the right-most column left of max_x with a black run at least
    as long as the frame (a ruler's tick may join it at the top) whose foot
    has the frame's bottom edge running left from it."""
    w, h = img.size
    for x in range(min(max_x, w) - 1, BED_W, -1):
        for length, start in black_runs(img, x, 0, h):
            if length < FRAME_H:
                continue
            foot = start + length - 1
            if all(img.getpixel((x - i, foot)) == BLACK for i in range(BED_W + 1)):
                return x - BED_W, foot - BED_H, x, foot
    return None


def ink(img, box, colour):
    """Pixels of the colour in box and the rows of text they form."""
    left, top, right, bottom = box
    count, lines, in_line = 0, 0, False
    for y in range(top, bottom):
        n = sum(1 for x in range(left, right) if img.getpixel((x, y)) == colour)
        count += n
        if n and not in_line:
            lines += 1
        in_line = bool(n)
    return count, lines


def glyph_ink(img, box):
    """Black pixels of text in box: those in short horizontal and vertical
    runs (frames and the lines of boxes are long runs), and the rows of
    text they form."""
    left, top, right, bottom = box
    black = [[img.getpixel((x, y)) == BLACK for x in range(left, right)]
             for y in range(top, bottom)]
    rows, cols = len(black), right - left

    def run(y, x, dy, dx):
        n = 0
        while 0 <= y < rows and 0 <= x < cols and black[y][x]:
            n, y, x = n + 1, y + dy, x + dx
        return n

    count, lines, in_line = 0, 0, False
    for y in range(rows):
        n = 0
        for x in range(cols):
            if not black[y][x]:
                continue
            across = run(y, x, 0, 1) + run(y, x, 0, -1) - 1
            down = run(y, x, 1, 0) + run(y, x, -1, 0) - 1
            if across <= 8 and down <= 14:
                n += 1
        count += n
        if n and not in_line:
            lines += 1
        in_line = bool(n)
    return count, lines


bed_shot, scan_shot = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
width, height = bed_shot.size

bed = find_bed(bed_shot, width // 2)
expect("scan bed frame", bed is not None, "no black frame of 202 x 322 pixels")
if bed:
    l, t, r, b = bed
    grays = set()
    for y in range(t + 1, b):
        for x in range(l + 1, r):
            p = bed_shot.getpixel((x, y))
            if p[0] == p[1] == p[2]:
                grays.add(p[0])
    expect("prescan picture", len(grays) >= 32, f"{len(grays)} gray levels in the bed")

    # The rulers: black marks on white along the top and down the left.
    for name, box in (("top ruler", (l, max(0, t - 17), l + 211, t - 1)),
                      ("left ruler", (max(0, l - 19), t, l - 1, t + 326))):
        area = (box[2] - box[0]) * (box[3] - box[1])
        n, _ = ink(bed_shot, box, BLACK)
        white, _ = ink(bed_shot, box, WHITE)
        expect(name, 100 <= n <= area // 2 and white >= area // 3,
               f"{n} black and {white} white of {area} pixels")

    # The dialog beside the bed, where its template puts it (169 dialog
    # units, about 296 pixels, from the scanning window's left edge, which
    # is 19 pixels left of the bed): lines of black text on white.
    dialog = (l + 250, t, min(width, l + 535), height)
    n, lines = glyph_ink(bed_shot, dialog)
    expect("scan control dialog text", n >= 1500 and lines >= 10, f"{n} pixels, {lines} lines")

# The scan in the view window: the chart's colour patches.
colours = scan_shot.getcolors(maxcolors=1 << 16) or []
strong = {c for _, c in colours if max(c) - min(c) >= 128}
expect("colour scan", len(strong) >= 4, f"{len(strong)} strong colours in the view")

for f in failures:
    print(f"scanwin check: {f}", file=sys.stderr)
sys.exit(1 if failures else 0)
