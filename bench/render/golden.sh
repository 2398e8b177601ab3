#!/usr/bin/env bash
# Renders the bench picture and a few small pictures in every mode with the
# pxftool of a build and prints one checksum line per render, so that the
# output of two builds can be compared byte for byte:
#   bench/render/golden.sh BUILD_BIN > sums.txt
# The small pictures (made here, from a fixed seed) are noise, ramps and
# flat colours of awkward widths, each also stored with triplet lines.
set -euo pipefail

bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
pictures=$here/../../../shared/data/bench
work=$(mktemp -d -t pixora-golden-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

/usr/bin/python3 - "$pictures" <<'PY'
import random, shutil, sys
rng = random.Random(1990)
def ppm(name, w, h, pixel):
    data = bytearray()
    for y in range(h):
        for x in range(w):
            data += bytes(pixel(x, y))
    with open(name, 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % (w, h) + bytes(data))
def pgm(name, w, h, value):
    with open(name, 'wb') as f:
        f.write(b'P5\n%d %d\n255\n' % (w, h) + bytes(value(x, y) for y in range(h) for x in range(w)))
ppm('noise.ppm', 37, 53, lambda x, y: [rng.randrange(256) for _ in range(3)])
ppm('wide.ppm', 3641, 5, lambda x, y: [rng.randrange(256) for _ in range(3)])
ppm('ramp.ppm', 255, 61, lambda x, y: [x, (4 * y) & 255, (x + 3 * y) & 255])
ppm('white.ppm', 9, 7, lambda x, y: [255, 255, 255])
ppm('one.ppm', 1, 40, lambda x, y: [rng.randrange(256), 0, 255])
ppm('tall.ppm', 40, 900, lambda x, y: [(x * 7 + y) & 255, (y * 3) & 255, rng.randrange(256)])
pgm('gnoise.pgm', 37, 53, lambda x, y: rng.randrange(256))
pgm('gramp.pgm', 300, 90, lambda x, y: (x + y) & 255)
shutil.copy(sys.argv[1] + '/scan800x1280.ppm', 'bench.ppm')
shutil.copy(sys.argv[1] + '/scan400x640.ppm', 'half.ppm')
shutil.copy(sys.argv[1] + '/scan800x1280.pgm', 'bench.pgm')
PY

# The same scan with triplet lines: each line's planes interleaved, the
# descriptor's line_planar (file offset 72) cleared.
triplets() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
w, h = struct.unpack_from('<HH', data, 64 + 16)
pos = 64 + 128 + 256 + 512
for y in range(h):
    s = pos + 3 * w * y
    line = data[s:s + 3 * w]
    r, g, b = line[:w], line[w:2 * w], line[2 * w:]
    data[s:s + 3 * w] = bytes(v for px in zip(r, g, b) for v in px)
struct.pack_into('<H', data, 72, 0)
open(sys.argv[2], 'wb').write(data)
PY
}

render() { # raw, label, pxftool render options...
    local raw=$1 label=$2
    shift 2
    "$bin/pxftool" render "$raw" out.pxf "$@" >/dev/null 2>&1 || echo "$label: render failed"
    echo "$(sha256sum <out.pxf | cut -c1-16) $label"
    rm -f out.pxf
}

for p in noise wide ramp white one tall half bench; do
    /usr/bin/python3 "$here/ppm2raw.py" $p.ppm $p.raw
    /usr/bin/python3 "$here/ppm2raw.py" $p.ppm $p.og.raw --mode optgray
    [[ $p == bench || $p == half ]] || triplets $p.raw $p.t.raw
    for raw in $p.raw $( [[ -f $p.t.raw ]] && echo $p.t.raw ); do
        for levels in 3 16 64 254 256; do
            render $raw "$raw color $levels plain" --mode color --levels $levels
            render $raw "$raw color $levels dither" --mode color --levels $levels --dither
        done
    done
    render $p.og.raw "$p.og.raw optgray 256" --mode optgray --levels 256
    render $p.og.raw "$p.og.raw optgray 16" --mode optgray --levels 16
done
for p in gnoise gramp bench; do
    /usr/bin/python3 "$here/ppm2raw.py" $p.pgm $p.g.raw
    render $p.g.raw "$p.g.raw gray dither" --mode gray --dither
    render $p.g.raw "$p.g.raw gray 16" --mode gray --levels 16
done
