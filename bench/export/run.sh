#!/usr/bin/env bash
# Benchmarks the export writers against ImageMagick and netpbm (see
# bench.py), with pxftool built in a release build (build/bench-release).
#   bench/export/run.sh [--build DIR] [--runs N]
# The peers come with: scripts/install-deps.sh --bench
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
pictures=$root/../shared/data/bench
source "$root/bench/release_build.sh"
release_build pxftool export_writers_bench export_save_floor -- "$@"

exec /usr/bin/python3 "$root/bench/export/bench.py" "$build/bin/pxftool" \
    "$build/bin/export_writers_bench" "$build/bin/export_save_floor" "$pictures/scan800x1280.ppm" \
    "$pictures/scan800x1280.pgm" "${args[@]}"
