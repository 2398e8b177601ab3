#!/usr/bin/env bash
# Times a full-bed colour scan at 100 dpi through SERSCAN at 57600 baud
# against jx100-emu paced at the real line rate (see bench.py), with both
# built in a release build (build/bench-release). A run takes some two and
# a half minutes, the wire time of the scan.
#   bench/serscan/run.sh [--build DIR] [--runs N] [--pace MULT]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/release_build.sh"
release_build serscan jx100-emu -- "$@"

exec /usr/bin/python3 "$root/bench/serscan/bench.py" "$build/bin/serscan" \
    "$build/bin/jx100-emu" "${args[@]}"
