#!/usr/bin/env bash
# The cost of the painting check (PIXORA_CHECK_PAINT=1) on a scan session:
# pixora with the standard driver against jx100-emu, driven headless by a
# script that prescans, drags an area, changes the unit, types an edge,
# scans in colour and shows the view, run with the check off and on (see
# bench.py), everything built in a release build (build/bench-release).
#   bench/paint_check/run.sh [--build DIR] [--runs N] [--screen WxH]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/release_build.sh"
release_build pixora scanr jx100-emu -- "$@"

exec /usr/bin/python3 "$root/bench/paint_check/bench.py" "$build" "${args[@]}"
