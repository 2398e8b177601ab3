#!/usr/bin/env bash
# Times the view window's paints and scrolls of an 800 x 1280 image on the
# 256-colour and the 16-colour display, with view_bench built in a release
# build (build/bench-release).
#   bench/view/run.sh [--build DIR] [--adapters "vga256 ega16"] [benchmark options]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/bench-release
adapters="vga256 ega16"
args=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --adapters) adapters=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
    esac
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target view_bench -j4 >/dev/null

for adapter in $adapters; do
    echo "== $adapter"
    PIXORA_DISPLAY=headless PIXORA_ADAPTER=$adapter PIXORA_SCREEN=1024x768 \
        "$build/bin/view_bench" --benchmark_counters_tabular=true "${args[@]}" 2>/dev/null
done
