#!/usr/bin/env bash
# Writes the seed corpus of a reply target: for each run of a list, the
# session the target has with a well-behaved scanner (PIXORA_FUZZ_SEED),
# recorded in the target's input format.
#   make_reply_seeds.sh FUZZ_BINARY CORPUS_DIR NAME=HEX_HEAD...
# HEX_HEAD: the input's head bytes in hex (the run's parameters).
set -euo pipefail
binary=$(realpath "$1")
corpus=$(realpath -m "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$corpus"
for item in "$@"; do
    name=${item%%=*}
    python3 -c "import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1]))" "${item#*=}" > "$work/head"
    (cd "$work" && PIXORA_FUZZ_SEED="$corpus/$name" "$binary" -runs=1 head > "$work/log" 2>&1) ||
        { cat "$work/log"; exit 1; }
    echo "$name: $(stat -c %s "$corpus/$name") bytes"
done
