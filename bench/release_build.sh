# Sourced by the benchmarks' run.sh scripts, with root set to the tree:
# takes "--build DIR" off the script's arguments (by default the release
# build build/bench-release), leaves the others in args for the benchmark,
# and builds the given targets in that folder.
#   release_build TARGET... -- "$@"
release_build() {
    local targets=()
    while [[ $# -gt 0 && $1 != -- ]]; do
        targets+=("$1")
        shift
    done
    shift
    build=$root/build/bench-release
    args=()
    while [[ $# -gt 0 ]]; do
        case $1 in
        --build) build=$2; shift 2 ;;
        *) args+=("$1"); shift ;;
        esac
    done
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target "${targets[@]}" -j4 >/dev/null
}
