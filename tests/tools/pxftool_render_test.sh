#!/usr/bin/env bash
# pxftool render and topng as processes: each mode's rendered file by its
# descriptor, the PNG pictures read back with Pillow and compared with what
# the files mean, and the failures with their status and message.
#   pxftool_render_test.sh PXFTOOL PPM2RAW
set -uo pipefail

tool=$1
ppm2raw=$2
py=/usr/bin/python3 # the Debian interpreter, which has Pillow
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_status() {
    local want=$1
    shift
    "$tool" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [[ $got -eq $want ]] || fail "pxftool $*: exit status $got, expected $want: $(cat "$work/err")"
}

# A field of pxftool info.
field() {
    "$tool" info "$1" | awk -v k="$2" '$1 == k { print $2 }'
}

# A 40 x 24 picture of gradients and colour patches, and its gray version.
"$py" - "$work" <<'PY'
import sys
w, h = 40, 24
rgb = bytearray()
for y in range(h):
    for x in range(w):
        if (x // 8 + y // 8) % 3 == 0:
            rgb += bytes([255, 128, 0])
        else:
            rgb += bytes([x * 6, y * 10, (x * y) % 256])
open(sys.argv[1] + "/pic.ppm", "wb").write(b"P6\n%d %d\n255\n" % (w, h) + rgb)
gray = bytes((30 * rgb[i] + 59 * rgb[i + 1] + 11 * rgb[i + 2]) // 100 for i in range(0, len(rgb), 3))
open(sys.argv[1] + "/pic.pgm", "wb").write(b"P5\n%d %d\n255\n" % (w, h) + gray)
PY
"$py" "$ppm2raw" "$work/pic.ppm" "$work/color.raw"
"$py" "$ppm2raw" "$work/pic.ppm" "$work/og.raw" --mode optgray --levels 16
"$py" "$ppm2raw" "$work/pic.pgm" "$work/gray.raw"
"$py" "$ppm2raw" "$work/pic.pgm" "$work/bw.raw" --mode bw

# Each mode: the class and levels of the rendered file.
check_render() {
    local name=$1 raw=$2 class=$3 levels=$4
    shift 4
    expect_status 0 render "$work/$raw" "$work/$name.pxf" "$@"
    [[ "$(field "$work/$name.pxf" image_class)" == "$class" ]] || fail "$name: class"
    [[ "$(field "$work/$name.pxf" levels)" == "$levels" ]] || fail "$name: levels"
    [[ "$(field "$work/$name.pxf" width)" == 40 && "$(field "$work/$name.pxf" height)" == 24 ]] ||
        fail "$name: size"
    [[ "$(stat -c %s "$work/$name.pxf")" == $((960 + 40 * 24)) ]] || fail "$name: file size"
}
check_render color color.raw 0 16 --mode color --levels 16
check_render colord color.raw 0 64 --mode color --levels 64 --dither
check_render color2 color.raw 0 3 --mode color --levels 2
check_render og og.raw 1 16 --mode optgray --levels 16
check_render grayd gray.raw 3 2 --mode gray --dither
check_render gray gray.raw 1 256 --mode gray
check_render bw bw.raw 3 2 --mode bw
grep -q "Pre-processing 100% complete" "$work/err" && fail "bw: colour progress texts"
expect_status 0 render "$work/color.raw" "$work/progress.pxf" --mode color --levels 16
grep -q "^ Pre-processing 100% complete $" "$work/err" || fail "no progress line on stderr"
# Without dithering a gray scan's levels are the rendered pixels.
cmp -s <(tail -c +961 "$work/gray.raw") <(tail -c +961 "$work/gray.pxf") || fail "gray: data differ"

# The pictures: a rendered file through its palette, 6-bit values spread
# over 8 bits (63 is 255); a raw colour scan as its samples.
for f in color colord og grayd; do
    expect_status 0 topng "$work/$f.pxf" "$work/$f.png"
done
expect_status 0 topng "$work/color.raw" "$work/raw.png"
"$py" - "$work" <<'PY' || fail "PNG pictures differ from the files"
import sys
from PIL import Image
d = sys.argv[1]
def pxf(name):
    b = open(f"{d}/{name}", "rb").read()
    return b[192:960], b[960:]
def scale(v):
    return round(v * 255 / 63)
ok = True
for name, mode in [("color", "RGB"), ("colord", "RGB"), ("og", "L"), ("grayd", "L")]:
    pal, px = pxf(name + ".pxf")
    im = Image.open(f"{d}/{name}.png")
    want = [tuple(scale(pal[3 * i + k]) for k in range(3)) for i in px]
    if mode == "L":
        want = [c[0] for c in want]
    if im.mode != mode or im.size != (40, 24) or list(im.getdata()) != want:
        print(f"{name}.png: not the file's picture", file=sys.stderr)
        ok = False
grayd = set(Image.open(f"{d}/grayd.png").getdata())
if not grayd <= {0, 255}:
    print("grayd.png: not black and white", file=sys.stderr); ok = False
src = Image.open(f"{d}/pic.ppm")
if list(Image.open(f"{d}/raw.png").getdata()) != list(src.getdata()):
    print("raw.png: not the scanned picture", file=sys.stderr); ok = False
sys.exit(0 if ok else 1)
PY

# Wrong usage: status 2 and the bad value quoted.
expect_status 2 render "$work/color.raw" "$work/x.pxf"
expect_status 2 render "$work/color.raw" "$work/x.pxf" --mode sepia
grep -q '"sepia"' "$work/err" || fail "bad mode not quoted"
for n in 1 257 16x; do
    expect_status 2 render "$work/color.raw" "$work/x.pxf" --mode color --levels "$n"
    grep -q "\"$n\"" "$work/err" || fail "bad levels $n not quoted"
done
expect_status 2 render "$work/color.raw" --mode color

# Failures: status 1 and the reason on stderr.
head -c 2000 "$work/color.raw" >"$work/short.raw"
expect_status 1 render "$work/short.raw" "$work/x.pxf" --mode color --levels 16
grep -q "Message: Error reading temporary file" "$work/err" || fail "short raw: $(cat "$work/err")"
[[ ! -e "$work/x.pxf" ]] || fail "short raw: a partial output is left behind"
cp "$work/color.raw" "$work/wide.raw"
printf '\x3a\x0e' | dd of="$work/wide.raw" bs=1 seek=78 conv=notrunc status=none # 3642 pixels
expect_status 1 render "$work/wide.raw" "$work/x.pxf" --mode color --levels 16
grep -q "Cannot render lines of 3642 pixels: at most 3641 pixels a line" "$work/err" ||
    fail "wide raw: $(cat "$work/err")"
expect_status 1 render "$work/color.raw" "$work/x.pxf" --mode gray
grep -q "24-bit" "$work/err" || fail "mode mismatch: $(cat "$work/err")"
expect_status 1 render "$work/color.pxf" "$work/x.pxf" --mode color
expect_status 1 render "$work/color.raw" "$work/color.raw" --mode color
[[ "$(stat -c %s "$work/color.raw")" == $((960 + 3 * 40 * 24)) ]] || fail "raw file replaced"
expect_status 1 render "$work/missing.raw" "$work/x.pxf" --mode color
cp "$work/color.raw" "$work/readonly.raw"
chmod a-w "$work/readonly.raw"
if [[ ! -w "$work/readonly.raw" ]]; then # root may write anyway
    expect_status 1 render "$work/readonly.raw" "$work/x.pxf" --mode color
    grep -q "for reading and writing" "$work/err" || fail "read-only raw: $(cat "$work/err")"
fi
expect_status 1 topng "$work/short.raw" "$work/short.png"
[[ ! -e "$work/short.png" ]] || fail "a partial PNG is left behind"

[[ $failures -eq 0 ]] && echo "pxftool render and topng: all passed"
exit $((failures > 0))
