#!/usr/bin/env bash
# pxftool export: formats by code and by name, a refusal (status 3 and its
# text), failures (status 1), wrong usage (status 2), the true-colour
# formats reading image.pxf and scan.pxf from the current directory, and a
# gray image of many levels exported as showing it would.
#   export_pxftool_test.sh PXFTOOL
set -uo pipefail

tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_status() {
    local want=$1
    shift
    "$tool" "$@" >out.txt 2>err.txt
    local got=$?
    [[ $got -eq $want ]] || fail "pxftool $*: exit status $got, expected $want ($(cat err.txt))"
}

# make_pxf NAME CLASS W H LEVELS PIXEL: a rendered file whose pixels all hold
# PIXEL, palette entry i = (i, i, i); make_pxf NAME raw W H: a raw colour scan.
make_pxf() {
    /usr/bin/python3 - "$@" <<'PY'
import struct, sys
name, kind = sys.argv[1], sys.argv[2]
w, h = int(sys.argv[3]), int(sys.argv[4])
hdr = b'PXF\0\0\0' + struct.pack('<HHHHHI', 256, 64, 1, 64, 0, 0) + b'\xff' * 44
def desc(cls, planar, bits, levels, size, version):
    d = struct.pack('<HHHBBHHHHHBBHBBIH16sHHBHBIIII', 1, 128, cls, 0, 0, planar, 0, 0, w, h,
                    bits, 1, levels, 0, 0, size, 0, version, 256, 24, 0, 0, 0, 960, 192, 0, 0)
    return d + b'\xff' * 58
if kind == 'raw':
    samples = bytes((7 * i) % 256 for i in range(3 * w * h))
    body = desc(0, 1, 24, 256, 3 * w * h, b'') + bytes(768) + samples
else:
    cls, levels, pixel = int(kind), int(sys.argv[5]), int(sys.argv[6])
    pal = bytes(min(i, 255) for i in range(256) for _ in range(3))
    body = desc(cls, 0, 8, levels, w * h, b'1.1') + pal + bytes([pixel]) * (w * h)
open(name, 'wb').write(hdr + body)
PY
}

make_pxf colour.pxf 0 5 4 16 9
make_pxf gray.pxf 1 5 4 16 3
make_pxf long.pxf 1 1 1 128 100

# A format by its code and by its name, in any case.
expect_status 0 export colour.pxf a.tif 4
[[ ! -s err.txt ]] || fail "tiff-color: unexpected stderr: $(cat err.txt)"
expect_status 0 export colour.pxf b.tif tiff-color
expect_status 0 export colour.pxf c.tif TIFF-Color
cmp -s a.tif b.tif && cmp -s a.tif c.tif || fail "code 4 and tiff-color differ"
[[ $(head -c 4 a.tif | od -An -tx1 | tr -d ' ') == 49492a00 ]] || fail "a.tif is not a TIFF file"

# A refusal prints its text and writes nothing.
expect_status 3 export gray.pxf g.tif tiff-color
[[ "$(cat err.txt)" == "Save As: Cannot save a gray or BW image as color image" ]] ||
    fail "refusal text: $(cat err.txt)"
[[ ! -e g.tif ]] || fail "a refused export wrote a file"

# Failures: status 1 with the reason.
expect_status 1 export colour.pxf IMAGE.PXF tiff-color
grep -qx 'Message: image.pxf reserved for program' err.txt || fail "reserved: $(cat err.txt)"
grep -q 'unable to save IMAGE.PXF' err.txt || fail "reserved: no failure line"
expect_status 1 export missing.pxf m.tif tiff-color
expect_status 1 export colour.pxf t.tga tga24-truecolor # no image.pxf here

# Wrong usage.
expect_status 2 export colour.pxf x.tif tiff
grep -q 'unknown format "tiff"' err.txt || fail "unknown format: $(cat err.txt)"
expect_status 2 export colour.pxf x.tif 17
expect_status 2 export colour.pxf x.tif
expect_status 2 export
[[ ! -e x.tif ]] || fail "wrong usage wrote a file"

# True colour: the samples of image.pxf at the size of scan.pxf, whatever
# file is exported.
make_pxf image.pxf raw 3 2
make_pxf scan.pxf 0 3 2 16 1
expect_status 0 export colour.pxf t.tga tga24-truecolor
[[ $(stat -c %s t.tga) -eq $((18 + 3 * 3 * 2)) ]] || fail "t.tga: size $(stat -c %s t.tga)"

# A gray image of 128 levels is scaled to 256 levels: level 100 becomes 200.
expect_status 0 export long.pxf l.tga tga8-gray
[[ $(od -An -tu1 -j18 -N1 l.tga | tr -d ' ') -eq 200 ]] ||
    fail "long gray pixel: $(od -An -tu1 -j18 -N1 l.tga)"

if [[ $failures -ne 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "pxftool export: all checks passed"
