#!/usr/bin/env bash
# Times a full-bed colour scan at 100 dpi through Debian's scanimage and
# the SANE backend at 57600 baud against jx100-emu paced at the real line
# rate (see bench.py), both built in a release build (build/bench-release).
# A run takes some two and a half minutes, the wire time of the scan.
#   bench/sane/run.sh [--build DIR] [--runs N] [--pace MULT]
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
cmake --build "$build" --target sane-pixora jx100-emu -j4 >/dev/null

exec /usr/bin/python3 "$root/bench/sane/bench.py" "$build/lib/sane" "$build/bin/jx100-emu" \
    "${args[@]}"
