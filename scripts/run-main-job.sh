#!/usr/bin/env bash
# The main job: what the system can do end to end at its present stage.
#   run-main-job.sh BUILD_DIR [OUT_DIR]
#
# First the image path of a scan from the command line: a colour picture
# becomes the raw scan file a scan of it would leave ("image.pxf"), which
# is rendered to 254 colours exactly as a scan would be ("scan.pxf"), shown
# as a PNG and saved as TIFF, PCX and TARGA. Then a scan as a user makes
# it: the scanner emulator jx100-emu starts with its test chart on the bed
# and the application starts in the same folder with the standard scanner
# driver bound to it on COM1. With a display pixora opens in an SDL2 window
# with the scanning window already open (Prescan, drag an area, Scan; File
# > Exit ends it); otherwise it runs headless with a scenario that
# prescans, drags an area, scans it in colour and writes screenshots.
# Results go to OUT_DIR, by default BUILD_DIR/main-job/, the application's
# to its folder session/.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 BUILD_DIR [OUT_DIR]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
tool=$build/bin/pxftool
out=${2:-$build/main-job}
mkdir -p "$out"
out=$(cd "$out" && pwd)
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

# The scanner: the emulator with its built-in test chart on a
# pseudo-terminal, which it names on its first line; it ends with the job.
emu_pid=
trap '[[ -n $emu_pid ]] && kill "$emu_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
source "$root/scripts/start-emulator.sh"
if ! start_emulator "$build/bin/jx100-emu" "$out/jx100-emu"; then
    echo "main job: the scanner emulator did not start" >&2
    cat "$out/jx100-emu.err" >&2
    exit 1
fi
echo "main job: scanner emulator jx100-emu on $pty"

# The application in a folder of its own, where its scan leaves its work
# files ("prescan.tmp", "image.pxf", "scan.pxf") and the screenshots, with
# a WIN.INI of its own: the default driver (fscanr.sdv, which starts
# SERSCAN for every transfer) with the port set to COM1, which is the
# emulator.
app=$build/bin/pixora
session=$out/session
mkdir -p "$session"
cd "$session"
printf '[scanr]\nport=0\n' >"$session/WIN.INI"
export PIXORA_WININI=$session/WIN.INI PIXORA_COM1=$pty PIXORA_LIBPATH=$build/driver
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    # The About box is continued and File > Scan chosen for the user, who
    # goes on from the scanning window.
    cat >"$session/main-job-sdl.script" <<'SCRIPT'
wait window " Pixora 100 "
click active "&Continue"
menu " Pixora 100 " "&File" "Sca&n"
wait window "Scan Control"
keep running
SCRIPT
    echo "main job: starting pixora in a window: Prescan, drag an area on the bed, Scan (File > Exit ends it)"
    PIXORA_DISPLAY=sdl PIXORA_SCRIPT=$session/main-job-sdl.script "$app"
else
    # The About box comes first, then the scanning window: a prescan of
    # the whole bed, an area dragged on it, and its scan in colour (the
    # driver's default), shown in the view window.
    cat >"$session/main-job.script" <<'SCRIPT'
wait window " Pixora 100 "
screenshot "pixora-about.png"
click active "&Continue"
menu " Pixora 100 " "&File" "Sca&n"
wait window "Scan Control"
click "Scan Control" "&Prescan"
# SERSCAN's window is there while the driver waits for the transfer.
wait gone "VidoDude" 60000
drag " Pixora 100 " #1 20 30 170 260
screenshot "pixora-prescan.png"
click "Scan Control" "&Scan"
answer OK
wait gone "VidoDude" 60000
expect no window "Scan Control"
screenshot "pixora-scan.png"
menu " Pixora 100 " "&File" "E&xit"
answer OK
SCRIPT
    PIXORA_DISPLAY=headless PIXORA_SCREEN=640x480 PIXORA_SCRIPT=$session/main-job.script "$app"
    echo "main job: pixora scanned headless and wrote $session/pixora-about.png, pixora-prescan.png and pixora-scan.png"
fi
