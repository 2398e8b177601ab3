#!/usr/bin/env bash
# pxftool info: the fields of the committed sample, the exit status of each
# kind of failure, and wrong usage.
#   pxftool_info_test.sh PXFTOOL DATA_DIR
set -uo pipefail

tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs the tool and checks its exit status; stdout goes to $work/out, stderr
# to $work/err.
expect_status() {
    local want=$1
    shift
    "$tool" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [[ $got -eq $want ]] || fail "pxftool $*: exit status $got, expected $want"
}

expect_status 0 info "$data/sample.pxf"
expected='file_size 992
magic "PXF"
spec_const 256
hdr_length 64
image_count 1
desc_offset 64
image_number 1
desc_length 128
image_class 1 (gray)
line_planar 0
width 8
height 4
bits_per_pixel 8
levels 16
data_size 32
version "1.1"
pal_entries 256
pal_entry_bits 24
data_offset 960
pal_offset 192'
[[ "$(cat "$work/out")" == "$expected" ]] || fail "sample fields differ: $(cat "$work/out")"
[[ ! -s "$work/err" ]] || fail "sample: unexpected stderr: $(cat "$work/err")"

# Failures: a message on stderr and status 1.
head -c 100 "$data/sample.pxf" >"$work/short.pxf"
cp "$data/sample.pxf" "$work/magic.pxf"
printf 'pxf' | dd of="$work/magic.pxf" bs=1 conv=notrunc status=none
cp "$data/sample.pxf" "$work/wide.pxf"
printf '\x01\x40' | dd of="$work/wide.pxf" bs=1 seek=78 conv=notrunc status=none # width 16385
for f in short magic missing wide; do
    expect_status 1 info "$work/$f.pxf"
    [[ -s "$work/err" ]] || fail "$f: no message on stderr"
done
# An unusable descriptor is still shown, with the problem named.
grep -q '^width 16385$' "$work/out" || fail "wide: fields not shown"
grep -q 'width' "$work/err" || fail "wide: the problem is not named: $(cat "$work/err")"

# Wrong usage: status 2 and the usage text.
expect_status 2
grep -q '^usage: pxftool info FILE' "$work/err" || fail "no usage text"
expect_status 2 info
expect_status 2 info a b
expect_status 2 bogus "$data/sample.pxf"
expect_status 0 --help
grep -q '^usage: pxftool info FILE' "$work/out" || fail "--help: no usage text"

if [[ $failures -ne 0 ]]; then
    exit 1
fi
echo "pxftool info: all checks passed"
