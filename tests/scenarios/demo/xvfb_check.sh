#!/usr/bin/env bash
# The demo program shown in an SDL2 window under Xvfb: it runs sdl.script,
# which takes a screenshot, and the picture must not be blank (more than
# one colour). Usage: xvfb_check.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: xvfb_check.sh BUILD_DIR}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
PIXORA_DISPLAY=sdl PIXORA_CHECK_PAINT=1 PIXORA_SCRIPT="$here/sdl.script" PIXORA_WININI="$work/WIN.INI" \
  timeout 60 xvfb-run -a "$build/bin/pixdemo" 2>"$work/stderr.txt" || {
  cat "$work/stderr.txt" >&2
  exit 1
}
cat "$work/stderr.txt" >&2
# The platform falls back to headless when SDL2 cannot open a window.
if grep -q "running headless" "$work/stderr.txt"; then
  echo "xvfb check: no SDL2 window was opened" >&2
  exit 1
fi
if ! colours=$(python3 "$here/png_colours.py" "$work/demo_sdl.png"); then
  echo "xvfb check: the screenshot of the SDL2 window is blank" >&2
  exit 1
fi
echo "xvfb check: the SDL2 window shows $colours colours"
