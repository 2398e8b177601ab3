#!/usr/bin/env bash
# Benchmarks the renderers against ImageMagick, Pillow and netpbm (see
# bench.py), with pxftool built in a release build (build/bench-release).
#   bench/render/run.sh [--build DIR] [--runs N]
# The peers come with: scripts/install-deps.sh --bench
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
pictures=$root/../shared/data/bench
build=$root/build/bench-release
args=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
    esac
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pxftool render_floor render_inprocess -j4 >/dev/null

exec /usr/bin/python3 "$root/bench/render/bench.py" "$build/bin" "$pictures/scan800x1280.ppm" \
    "$pictures/scan800x1280.pgm" "${args[@]}"
