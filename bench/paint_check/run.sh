#!/usr/bin/env bash
# The cost of the painting check (PIXORA_CHECK_PAINT=1) on a scan session:
# pixora with the standard driver against jx100-emu, driven headless by a
# script that prescans, drags an area, changes the unit, types an edge,
# scans in colour and shows the view, run with the check off and on (see
# bench.py), everything built in a release build (build/bench-release).
#   bench/paint_check/run.sh [--build DIR] [--runs N] [--screen WxH]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/bench-release
args=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
    esac
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pixora scanr jx100-emu -j4 >/dev/null

exec /usr/bin/python3 "$root/bench/paint_check/bench.py" "$build" "${args[@]}"
