#!/usr/bin/env bash
# The README's main job as a user without a display runs it: it must end
# well and its screenshots must show the prescan with the dragged area and
# the colour scan (scanwin_screens_check.py).
#   scanwin_main_job.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$(cd "${1:?usage: scanwin_main_job.sh SOURCE_DIR BUILD_DIR}" && pwd)"
build="$(cd "${2:?usage: scanwin_main_job.sh SOURCE_DIR BUILD_DIR}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY PIXORA_CHECK_PAINT=1 timeout 120 \
  bash "$source_dir/scripts/run-main-job.sh" "$build" "$work/main-job"
session="$work/main-job/session"
for shot in pixora-about.png pixora-prescan.png pixora-scan.png; do
  [[ -s $session/$shot ]] || { echo "main job: $shot was not written" >&2; exit 1; }
done
/usr/bin/python3 "$source_dir/tests/scenarios/pixapp/scanwin_screens_check.py" \
  "$session/pixora-prescan.png" "$session/pixora-scan.png"
echo "main job: prescanned, dragged and scanned in colour headless"
