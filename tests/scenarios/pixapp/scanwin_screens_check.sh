#!/usr/bin/env bash
# Runs pixora with the standard driver against the scanner emulator and
# scanwin_screens.script, then checks its screenshots: the scan bed in its
# frame with the prescan picture, both rulers, the scan control dialog
# with legible text, and the scanned area in colour afterwards
# (scanwin_screens_check.py).
#   scanwin_screens_check.sh BUILD_DIR [headless|sdl]
# With sdl it runs under Xvfb in an SDL2 window, which must really open.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: scanwin_screens_check.sh BUILD_DIR [headless|sdl]}" && pwd)"
mode="${2:-headless}"
work="$(mktemp -d)"
emu_pid=
cleanup() {
  [[ -n $emu_pid ]] && kill "$emu_pid" 2>/dev/null && wait "$emu_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
printf '[scanr]\nsdv=scanr.sdv\n' >WIN.INI

# The emulator announces its pseudo-terminal on its first line.
source "$here/../../../scripts/start-emulator.sh"
if ! start_emulator "$build/bin/jx100-emu" emu; then
  echo "scanwin check: the scanner emulator did not start" >&2
  exit 1
fi

run=("$build/bin/pixora")
[[ $mode == sdl ]] && run=(xvfb-run -a "${run[@]}")
PIXORA_DISPLAY="$mode" PIXORA_SCREEN=640x480 PIXORA_ADAPTER=vga256 PIXORA_CHECK_PAINT=1 \
  PIXORA_WININI="$work/WIN.INI" \
  PIXORA_LIBPATH="$build/driver" PIXORA_COM1="$pty" PIXORA_SCRIPT="$here/scanwin_screens.script" \
  timeout 60 "${run[@]}" 2>"$work/stderr.txt" || {
  cat "$work/stderr.txt" >&2
  exit 1
}
cat "$work/stderr.txt" >&2
if [[ $mode == sdl ]] && grep -q "running headless" "$work/stderr.txt"; then
  echo "scanwin check: no SDL2 window was opened" >&2
  exit 1
fi
/usr/bin/python3 "$here/scanwin_screens_check.py" scanwin_bed.png scanwin_scan.png
echo "scanwin check ($mode): bed, rulers, prescan picture, dialog and the scan are on the screen"
