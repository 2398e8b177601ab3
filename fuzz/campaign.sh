#!/usr/bin/env bash
# Runs fuzz targets for a while on the committed seed corpora, a few at a
# time, each niced and on one core.
#   fuzz/campaign.sh SECONDS [TARGET...]     (default: every target)
# Environment: PIXORA_FUZZ_BUILD (default build/fuzz), PIXORA_FUZZ_JOBS
# (targets at once, default 6), PIXORA_FUZZ_OUT (default BUILD/findings).
# Each target's run keeps, in OUT/TARGET/: log (libFuzzer's output, the
# last "#N" line counts the executions so far), corpus/ (inputs it found
# that reach new code; the committed seeds stay as they are) and any
# crash-*, leak-*, timeout-* or oom-* input it stopped at. The status is 1
# when any target found something.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz/campaign.sh SECONDS [TARGET...]}
shift
build=$(realpath -m "${PIXORA_FUZZ_BUILD:-$root/build/fuzz}")
out=$(realpath -m "${PIXORA_FUZZ_OUT:-$build/findings}")
jobs=${PIXORA_FUZZ_JOBS:-6}
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for f in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

run_one() {
    local t=$1 dir=$out/$1
    mkdir -p "$dir/corpus"
    local options=()
    [[ -f $root/fuzz/dict/$t.dict ]] && options+=(-dict="$root/fuzz/dict/$t.dict")
    # The window system keeps bounded state whose size changes from run to
    # run, and libFuzzer searches for leaks after every such run: four
    # fifths of the time. Leaks are still searched for
    # when the process ends, and the view target counts its blocks itself.
    [[ $t == view_window ]] && options+=(-detect_leaks=0)
    (cd "$dir" && nice "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 \
        -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$dir/" "${options[@]}" \
        "$dir/corpus" "$root/fuzz/corpus/$t" > "$dir/log" 2>&1)
    local status=$?
    local runs
    runs=$(grep -oE '^#[0-9]+' "$dir/log" | tail -1 | tr -d '#')
    echo "$t: ${runs:-0} executions, status $status"
    return $status
}

failed=0
running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    if (( ++running >= jobs )); then
        wait -n || failed=1
        ((running--))
    fi
done
while (( running > 0 )); do
    wait -n || failed=1
    ((running--))
done
exit $failed
