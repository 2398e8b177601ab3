#!/usr/bin/env bash
# Runs pixora headless with a scenario script in a directory of its own:
#   run_scenario.sh PIXORA DRIVER_DIR SCRIPT WIN.INI [EXPECTED_TRANSCRIPT]
# The script's expectations must hold (pixora exits 0); when an expected
# transcript is given, the run's transcript must equal it line for line.
set -euo pipefail
pixora=$1 drivers=$2 script=$3 ini=$4 expected=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ini" "$work/WIN.INI"
cd "$work"
status=0
PIXORA_DISPLAY=headless PIXORA_SCREEN=640x480 PIXORA_ADAPTER=vga256 PIXORA_CHECK_PAINT=1 \
  PIXORA_WININI="$work/WIN.INI" PIXORA_LIBPATH="$drivers" \
  PIXORA_SCRIPT="$script" PIXORA_TRANSCRIPT="$work/transcript.txt" \
  "$pixora" || status=$?
if [[ $status -ne 0 ]]; then
  echo "pixora ended with status $status; transcript:" >&2
  cat "$work/transcript.txt" >&2 || true
  exit 1
fi
if [[ -n $expected ]] && ! diff -u "$expected" "$work/transcript.txt"; then
  echo "the transcript differs from $expected" >&2
  exit 1
fi
