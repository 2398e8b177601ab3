#!/usr/bin/env bash
# One scan as a user makes it, headless: the scanner emulator with its test
# chart, and pixora with its default driver fscanr.sdv (which starts
# SERSCAN) on COM1, driven by a scenario that prescans, drags an area and
# scans it in colour. Leaves OUT_DIR/scan.pxf.
#   headless-scan.sh PIXORA JX100_EMU OUT_DIR
# Only the programs named are used: whatever they load, they find from
# where they lie.
set -euo pipefail
pixora=$(realpath "$1") emu=$(realpath "$2") out=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
cd "$out"
out=$(pwd)
emu_pid=
trap '[[ -n $emu_pid ]] && kill "$emu_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
source "$here/../../scripts/start-emulator.sh"
start_emulator "$emu" emu

printf '[scanr]\nport=0\n' >WIN.INI
cat >scan.script <<'SCRIPT'
wait window " Pixora 100 "
click active "&Continue"
menu " Pixora 100 " "&File" "Sca&n"
wait window "Scan Control"
click "Scan Control" "&Prescan"
# SERSCAN's window is there while the driver waits for the transfer.
wait gone "VidoDude" 60000
drag " Pixora 100 " #1 20 30 170 260
click "Scan Control" "&Scan"
answer OK
wait gone "VidoDude" 60000
expect no window "Scan Control"
menu " Pixora 100 " "&File" "E&xit"
answer OK
SCRIPT
env -u PIXORA_LIBPATH PIXORA_DISPLAY=headless PIXORA_SCREEN=640x480 PIXORA_WININI="$out/WIN.INI" \
  PIXORA_COM1="$pty" PIXORA_SCRIPT="$out/scan.script" PIXORA_TRANSCRIPT="$out/transcript.txt" \
  timeout 120 "$pixora"
scan=$(find . -maxdepth 1 -iname scan.pxf | head -1)
[[ -n $scan ]] || { echo "headless-scan: no scan.pxf" >&2; exit 1; }
[[ $scan == ./scan.pxf ]] || mv "$scan" scan.pxf
