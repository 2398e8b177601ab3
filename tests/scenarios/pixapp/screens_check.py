#!/usr/bin/env python3
"""Checks that the screenshots of screens.script show legible text: the
main window's caption and menu bar, the open File menu, and the About box.

    screens_check.py ABOUT.png MAIN.png MENU.png

Text is found as ink: pixels of the text colour on a band of another
colour, spread over enough columns and lines to be words, not a frame."""
import sys

from PIL import Image, ImageChops

BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def load(path):
    return Image.open(path).convert("RGB")


def band_rows(img, colour, start, share):
    """Rows from start on in which at least share of the pixels have the
    colour; stops at the first row that does not."""
    w, h = img.size
    rows = []
    for y in range(start, h):
        n = sum(1 for x in range(w) if img.getpixel((x, y)) == colour)
        if n < share * w:
            break
        rows.append(y)
    return rows


def ink(img, box, text_colour, background=None):
    """Pixels of the text colour (or, with a background, of any other
    colour than that) in box, the columns they are in, and the groups of
    consecutive rows (lines of text) that hold them."""
    left, top, right, bottom = box
    count, columns, lines, in_line = 0, set(), 0, False

    def is_ink(p):
        return p != background if background else p == text_colour

    for y in range(top, bottom):
        row = [x for x in range(left, right) if is_ink(img.getpixel((x, y)))]
        count += len(row)
        columns.update(row)
        if row and not in_line:
            lines += 1
        in_line = bool(row)
    return count, len(columns), lines


def changed_box(a, b, top):
    """Bounding box of the pixels that differ between a and b below top."""
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v else 0)
    w, h = diff.size
    box = diff.crop((0, top, w, h)).getbbox()
    if box is None:
        return None
    return box[0], box[1] + top, box[2], box[3] + top


failures = []


def expect(what, ok, found):
    if not ok:
        failures.append(f"{what}: {found}")


about, main, menu = (load(p) for p in sys.argv[1:4])
width, height = main.size

# The active caption: a black band at the top with white words in it.
caption = band_rows(main, BLACK, 0, 0.6)
expect("caption band", len(caption) >= 10, f"{len(caption)} rows")
if caption:
    n, cols, _ = ink(main, (width // 4, caption[0], 3 * width // 4, caption[-1] + 1), WHITE)
    expect("caption text", n >= 40 and cols >= 30, f"{n} pixels in {cols} columns")
caption_end = caption[-1] + 1 if caption else 0

# The menu bar under it: white, with the black word "File" at its left
# (its mnemonic underlined).
bar = band_rows(main, WHITE, caption_end + 1, 0.8)
expect("menu bar", len(bar) >= 10, f"{len(bar)} rows")
if bar:
    n, cols, lines = ink(main, (0, bar[0], 60, bar[-1] + 1), BLACK)
    expect("menu bar text", n >= 15 and cols >= 10 and 1 <= lines <= 2,
           f"{n} pixels in {cols} columns, {lines} lines")
menu_end = bar[-1] + 1 if bar else caption_end

# The File menu: a drop-down under the bar with its seven items.
box = changed_box(menu, main, menu_end + 1)
expect("File menu", box is not None, "nothing opened")
if box:
    l, t, r, b = box
    expect("File menu size", r - l >= 60 and b - t >= 100, f"{box}")
    # Grayed items are drawn in another colour than black: any ink counts.
    n, cols, lines = ink(menu, (l + 3, t + 3, r - 3, b - 3), None, background=WHITE)
    expect("File menu items", n >= 300 and lines >= 7, f"{n} pixels, {lines} lines")

# The About box over the client area: its own caption and three lines of
# text (version, free memory, Continue) besides the icon.
box = changed_box(about, main, menu_end + 1)
expect("About box", box is not None, "not on the screen")
if box:
    l, t, r, b = box
    own = band_rows(about.crop((l + 1, t + 1, r - 1, b)), BLACK, 0, 0.6)
    expect("About caption band", len(own) >= 10, f"{len(own)} rows")
    if own:
        ct, cb = t + 1 + own[0], t + 1 + own[-1] + 1
        n, cols, _ = ink(about, (l + 2, ct, r - 2, cb), WHITE)
        expect("About caption text", n >= 40 and cols >= 30, f"{n} pixels in {cols} columns")
        body = (l + (r - l) // 4, cb + 1, r - 3, b - 3)
        n, cols, lines = ink(about, body, BLACK)
        expect("About text", n >= 200 and lines >= 3, f"{n} pixels, {lines} lines")

for f in failures:
    print(f"screens check: {f}", file=sys.stderr)
sys.exit(1 if failures else 0)
