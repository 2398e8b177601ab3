#!/usr/bin/env bash
# Runs pixora with screens.script and checks its screenshots for legible
# caption, menu and About box text (screens_check.py).
#   screens_check.sh BUILD_DIR [headless|sdl]
# With sdl it runs under Xvfb in an SDL2 window, which must really open.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: screens_check.sh BUILD_DIR [headless|sdl]}" && pwd)"
mode="${2:-headless}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/testdrv.ini" "$work/WIN.INI"
cd "$work"
run=("$build/bin/pixora")
[[ $mode == sdl ]] && run=(xvfb-run -a "${run[@]}")
PIXORA_DISPLAY="$mode" PIXORA_SCREEN=640x480 PIXORA_CHECK_PAINT=1 PIXORA_WININI="$work/WIN.INI" \
  PIXORA_LIBPATH="$build/driver" PIXORA_SCRIPT="$here/screens.script" \
  timeout 60 "${run[@]}" 2>"$work/stderr.txt" || {
  cat "$work/stderr.txt" >&2
  exit 1
}
cat "$work/stderr.txt" >&2
if [[ $mode == sdl ]] && grep -q "running headless" "$work/stderr.txt"; then
  echo "screens check: no SDL2 window was opened" >&2
  exit 1
fi
/usr/bin/python3 "$here/screens_check.py" pixora_about.png pixora_main.png pixora_menu.png
echo "screens check ($mode): caption, menu and About box text are on the screen"
