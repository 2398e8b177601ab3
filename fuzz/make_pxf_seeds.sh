#!/usr/bin/env bash
# Writes the seed corpora of the PXF targets. fuzz_pxf_readers: small raw
# scans of every mode (from a 6 x 4 picture, as the scanning program leaves
# them) and the files rendered from them, each behind the selector bytes of
# the commands that read such a file (see pxf_readers.cpp for the
# numbering). fuzz_view_window: rendered files, two of them wider or taller
# than the screen so that the view scrolls.
#   make_pxf_seeds.sh PXFTOOL
set -euo pipefail
pxftool=$1
here=$(cd "$(dirname "$0")" && pwd)
ppm2raw=$here/../bench/render/ppm2raw.py
out=$here/corpus/pxf_readers
view=$here/corpus/view_window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$view"
rm -f "$out"/* "$view"/*

python3 - "$work" <<'PY'
import sys
d = sys.argv[1]
for name, w, h in (("pic", 6, 4), ("wide", 660, 2), ("tall", 2, 500)):
    rgb = bytes((x * 40 + y * 9, y * 60, (x * y * 23))[c] & 255 for y in range(h) for x in range(w) for c in range(3))
    open(f"{d}/{name}.ppm", "wb").write(b"P6 %d %d 255\n" % (w, h) + rgb)
    gray = bytes((x * 40 + y * 20) & 255 for y in range(h) for x in range(w))
    open(f"{d}/{name}.pgm", "wb").write(b"P5 %d %d 255\n" % (w, h) + gray)
PY

# seed NAME SELECTOR FILE: the selector byte, then the file.
seed() {
    { printf "\\$(printf '%03o' "$2")"; cat "$3"; } > "$out/$1"
}

modes=(color gray optgray bw)
for m in 0 1 2 3; do
    mode=${modes[$m]}
    pic=$work/pic.ppm
    [[ $mode == gray || $mode == bw ]] && pic=$work/pic.pgm
    python3 "$ppm2raw" "$pic" "$work/raw-$mode.pxf" --mode "$mode" --levels 16
    seed "info-$mode" 0 "$work/raw-$mode.pxf"
    seed "topng-$mode" 1 "$work/raw-$mode.pxf"
    # render: 2 + (mode * 3 + level count) * 2 + dither
    for l in 0 1 2; do
        for dither in 0 1; do
            seed "render-$mode-$l-$dither" $((2 + (m * 3 + l) * 2 + dither)) "$work/raw-$mode.pxf"
        done
    done
done

# Rendered files for the exports (26 + format code), each beside the raw
# scan it came from as the true-colour formats read it.
render() { # NAME RAW MODE LEVELS [--dither]
    (cd "$work" && "$pxftool" render "$2" "$1.pxf" --mode "$3" --levels "$4" ${5:-} 2>/dev/null)
    { cat "$work/$1.pxf"; printf '==image.pxf=='; cat "$work/$2"; } > "$work/$1.pair"
}
render colour raw-color.pxf color 16
render gray raw-optgray.pxf optgray 16
render bw raw-gray.pxf gray 16 --dither
for code in 0 2 3 4 7 8 10 12 13 14 15 16; do seed "export-$code-colour" $((26 + code)) "$work/colour.pair"; done
for code in 1 5 9 11; do seed "export-$code-gray" $((26 + code)) "$work/gray.pair"; done
seed export-6-bw 32 "$work/bw.pair"

cp "$work/colour.pxf" "$work/gray.pxf" "$work/bw.pxf" "$view/"
python3 "$ppm2raw" "$work/wide.ppm" "$work/raw-wide.pxf" --mode color
python3 "$ppm2raw" "$work/tall.pgm" "$work/raw-tall.pxf" --mode gray
render wide-colour raw-wide.pxf color 16
render tall-gray raw-tall.pxf gray 256
cp "$work/wide-colour.pxf" "$work/tall-gray.pxf" "$view/"
