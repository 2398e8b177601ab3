#!/usr/bin/env bash
# The main job: what the system can do end to end at its present stage.
#   run-main-job.sh BUILD_DIR
#
# For now it prints the header and image descriptor of the committed sample
# image tests/data/sample.pxf with pxftool. The job grows with the system:
# scanning from the emulator, rendering and exporting join it as they are
# built.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1

"$build/bin/pxftool" info "$root/tests/data/sample.pxf"
