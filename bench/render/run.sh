#!/usr/bin/env bash
# Benchmarks the renderers against ImageMagick, Pillow and netpbm (see
# bench.py), with pxftool built in a release build (build/bench-release).
#   bench/render/run.sh [--build DIR] [--runs N]
# The peers come with: scripts/install-deps.sh --bench
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
pictures=$root/../shared/data/bench
source "$root/bench/release_build.sh"
release_build pxftool render_floor render_inprocess -- "$@"

exec /usr/bin/python3 "$root/bench/render/bench.py" "$build/bin" "$pictures/scan800x1280.ppm" \
    "$pictures/scan800x1280.pgm" "${args[@]}"
