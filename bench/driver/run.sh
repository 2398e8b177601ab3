#!/usr/bin/env bash
# The standard driver's colour transfer at 100 dots per inch against
# jx100-emu paced at 9600 baud (a strip of the bed: the whole bed takes a
# quarter of an hour at that rate) and at 57600 baud (the whole bed, about
# two and a half minutes), with driver_bench built in a release build
# (build/bench-release). Prints for each the wire time of the bytes that
# crossed, the transfer time and the driver's CPU time.
#   bench/driver/run.sh [--build DIR] [--strip H] [--full H]
# H: the height of the area in 1/50 inch (--strip 16, --full 320).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/bench-release
strip=16
full=320
while [[ $# -gt 0 ]]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --strip) strip=$2; shift 2 ;;
    --full) full=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--strip H] [--full H]" >&2; exit 2 ;;
    esac
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target driver_bench -j4 >/dev/null

echo "== 9600 baud, a strip of $strip/50 inch"
PIXORA_LIBPATH=$build/driver "$build/bin/driver_bench" --pace 1 --height "$strip" --dpi 100
echo "== 57600 baud, $full/50 inch"
PIXORA_LIBPATH=$build/driver "$build/bin/driver_bench" --pace 6 --height "$full" --dpi 100
