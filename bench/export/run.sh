#!/usr/bin/env bash
# Benchmarks the export writers against ImageMagick and netpbm (see
# bench.py), with pxftool built in a release build (build/bench-release).
#   bench/export/run.sh [--build DIR] [--runs N]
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
cmake --build "$build" --target pxftool export_writers_bench export_save_floor -j4 >/dev/null

exec /usr/bin/python3 "$root/bench/export/bench.py" "$build/bin/pxftool" \
    "$build/bin/export_writers_bench" "$build/bin/export_save_floor" "$pictures/scan800x1280.ppm" \
    "$pictures/scan800x1280.pgm" "${args[@]}"
