#!/usr/bin/env bash
# The main job: what the system can do end to end at its present stage.
#   run-main-job.sh BUILD_DIR
#
# First the image path of a scan from the command line: a colour picture
# becomes the raw scan file a scan of it would leave ("image.pxf"), which
# is rendered to 254 colours exactly as a scan would be ("scan.pxf"), shown
# as a PNG and saved as TIFF, PCX and TARGA. Then the application starts in
# the same folder: in an SDL2 window when a display is available (close it
# with File > Exit), otherwise headless with a short scenario that writes
# screenshots of the About box and the main window. Results go to
# BUILD_DIR/main-job/.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
tool=$build/bin/pxftool
out=$build/main-job
mkdir -p "$out"
cd "$out"

# The picture on the bed: the benchmark picture where the shared data are
# at hand, else a generated test chart of colour bands and a gray ramp.
picture=$root/../shared/data/bench/scan400x640.ppm
if [[ ! -f $picture ]]; then
    picture=$out/chart.ppm
    /usr/bin/python3 - "$picture" <<'PY'
import sys
w, h = 400, 640
rows = []
for y in range(h):
    row = bytearray()
    for x in range(w):
        if y < h // 2:
            band = (x * 6) // w
            r, g, b = [(255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255), (0, 0, 255), (255, 0, 255)][band]
            k = 255 - (y * 255) // (h // 2)
            row += bytes((r * k // 255, g * k // 255, b * k // 255))
        else:
            v = (x * 255) // (w - 1)
            row += bytes((v, v, v))
    rows.append(bytes(row))
with open(sys.argv[1], "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (w, h))
    f.writelines(rows)
PY
fi

/usr/bin/python3 "$root/bench/render/ppm2raw.py" "$picture" image.pxf --mode color
"$tool" render image.pxf scan.pxf --mode color --levels 254
"$tool" topng scan.pxf scan.png
"$tool" export scan.pxf scan.tif tiff-color
"$tool" export scan.pxf scan.pcx pcx-color
"$tool" export scan.pxf scan.tga tgam8-color
"$tool" info scan.pxf
echo "main job: wrote $out/scan.pxf, scan.png, scan.tif, scan.pcx and scan.tga"

# The application, with a WIN.INI of its own in the job's folder.
app=$build/bin/pixora
export PIXORA_WININI=$out/WIN.INI
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    echo "main job: starting pixora in a window (File > Exit ends it)"
    PIXORA_DISPLAY=sdl "$app"
else
    # The About box comes first. Without a scanner driver the start-up
    # also reports that; the first answer takes that box, or, when there
    # is none, waits for the next box, the Exit question.
    cat >"$out/main-job.script" <<'SCRIPT'
wait window " Pixora 100 "
wait 100
screenshot "pixora-about.png"
click active "&Continue"
answer OK
wait 200
screenshot "pixora-main.png"
menu " Pixora 100 " "&File" "E&xit"
answer OK
SCRIPT
    PIXORA_DISPLAY=headless PIXORA_SCRIPT=$out/main-job.script "$app"
    echo "main job: pixora ran headless and wrote $out/pixora-about.png and pixora-main.png"
fi
