#!/usr/bin/env bash
# Every format of the Save As list, saved through the dialog by pixora
# from a scanned image, gives the same bytes as pxftool export of the same
# image:
#   filedlg_formats.sh PIXORA PXFTOOL DRIVER_DIR WIN.INI PPM2RAW
# The start-up directory holds a raw colour scan "image.pxf" and its
# rendering SCAN.PXF, and renderings in gray, black and white and 16
# colours for the formats that take those. pixora opens each image with
# File > Open and saves it in each of its formats into the subdirectory
# OUT, the format picked with the keyboard in the format list.
set -euo pipefail
pixora=$1 pxftool=$2 drivers=$3 ini=$4 ppm2raw=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ini" "$work/WIN.INI"
cd "$work"
mkdir OUT REF

# A 24 x 16 picture of colour ramps, and its gray form.
/usr/bin/python3 - <<'PY'
w, h = 24, 16
rgb = bytearray()
for y in range(h):
    for x in range(w):
        rgb += bytes(((x * 11) % 256, (y * 16) % 256, ((x + y) * 7) % 256))
open("pic.ppm", "wb").write(b"P6 %d %d 255\n" % (w, h) + bytes(rgb))
gray = bytes((r * 3 + g * 6 + b) // 10 for r, g, b in zip(rgb[0::3], rgb[1::3], rgb[2::3]))
open("pic.pgm", "wb").write(b"P5 %d %d 255\n" % (w, h) + gray)
PY
/usr/bin/python3 "$ppm2raw" pic.ppm image.pxf --mode color
/usr/bin/python3 "$ppm2raw" pic.pgm rawbw.pxf --mode bw --levels 2
render() {
  "$pxftool" render "$@" >render.log 2>&1 || {
    cat render.log >&2
    exit 1
  }
}
render image.pxf SCAN.PXF --mode color --levels 256
render image.pxf GRAY.PXF --mode optgray --levels 64
render image.pxf C16.PXF --mode color --levels 16
render rawbw.pxf BW.PXF --mode bw --levels 2
rm rawbw.pxf

# code list-position extension image
formats=(
  "0 0 PXF SCAN" "1 1 PXF GRAY" "4 2 TIF SCAN" "5 3 TIF GRAY" "7 4 TIF SCAN" "6 5 TIF BW"
  "8 6 EPS SCAN" "9 7 EPS GRAY" "10 8 EPS SCAN" "2 9 PCX SCAN" "3 10 PCX C16" "11 11 TGA GRAY"
  "12 12 TGA SCAN" "13 13 TGA SCAN" "14 14 TGA SCAN" "15 15 TGA SCAN" "16 16 TGA SCAN"
)

{
  echo 'wait window " Pixora 100 "'
  echo 'click active "&Continue"'
  for image in SCAN GRAY BW C16; do
    echo 'menu " Pixora 100 " "&File" "&Open"'
    echo 'wait window " Open "'
    echo "type \"${image,,}\""
    echo 'key Enter'
    echo 'wait gone " Open "'
    for f in "${formats[@]}"; do
      read -r code pos ext source <<<"$f"
      [[ $source == "$image" ]] || continue
      echo 'menu " Pixora 100 " "&File" "Save &As"'
      echo 'wait window " Save As "'
      echo 'click " Save As " #405'
      echo 'key Home'
      for ((i = 0; i < pos; i++)); do echo 'key Down'; done
      echo "expect selection \" Save As \" #405 = $pos"
      echo 'key Tab'
      echo "type \"OUT\\\\F$code\""
      echo 'key Enter'
      echo 'wait gone " Save As "'
    done
  done
  echo 'menu " Pixora 100 " "&File" "E&xit"'
  echo 'answer OK'
} >formats.script

status=0
PIXORA_DISPLAY=headless PIXORA_SCREEN=640x480 PIXORA_ADAPTER=vga256 PIXORA_CHECK_PAINT=1 \
  PIXORA_WININI="$work/WIN.INI" PIXORA_LIBPATH="$drivers" \
  PIXORA_SCRIPT="$work/formats.script" PIXORA_TRANSCRIPT="$work/transcript.txt" \
  "$pixora" || status=$?
if [[ $status -ne 0 ]]; then
  echo "pixora ended with status $status; transcript:" >&2
  cat transcript.txt >&2 || true
  # The script and what a failed painting check wrote beside it stay.
  trap - EXIT
  echo "kept: $work" >&2
  exit 1
fi
# No box but the Exit question: no refusal, no failed save.
if grep '^msgbox' transcript.txt | grep -v 'caption=" Exit "'; then
  echo "unexpected message boxes" >&2
  exit 1
fi

failures=0
for f in "${formats[@]}"; do
  read -r code pos ext source <<<"$f"
  if ! "$pxftool" export "$source.PXF" "REF/F$code.$ext" "$code" 2>export.err; then
    echo "FAIL: pxftool export $source.PXF format $code: $(cat export.err)" >&2
    failures=$((failures + 1))
  elif ! cmp "OUT/F$code.$ext" "REF/F$code.$ext"; then
    echo "FAIL: format $code saved through the dialog differs from pxftool export" >&2
    failures=$((failures + 1))
  fi
done
if [[ $failures -ne 0 ]]; then
  exit 1
fi
echo "all 17 formats saved through Save As equal pxftool export"
