#!/usr/bin/env bash
# pixora with a WIN.INI that cannot be read (no permission, a directory,
# binary garbage): it says so once, naming the file, starts with its
# defaults (the default driver, not the file's "nothere.sdv"), and leaves
# the file as it was.
#   winini_unreadable.sh PIXORA DRIVER_DIR SCRIPT
set -uo pipefail
pixora=$(realpath "$1") drivers=$(realpath "$2") script=$(realpath "$3")
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
failed=0

# Root reads any file: the run without permission drops that power.
no_override=()
if [[ $(id -u) -eq 0 ]]; then
  no_override=(setpriv --inh-caps=-dac_override,-dac_read_search
               --bounding-set=-dac_override,-dac_read_search)
fi

for kind in no-permission directory garbage; do
  dir=$work/$kind
  mkdir -p "$dir"
  ini=$dir/WIN.INI
  run=()
  case $kind in
    no-permission) printf '[scanr]\nsdv=nothere.sdv\n' >"$ini"; chmod 000 "$ini"; run=("${no_override[@]}") ;;
    directory) mkdir "$ini" ;;
    garbage) printf '\x7fELF\x02\x01\x01\0\0\0[scanr]\nsdv=nothere.sdv\n\xff\xfe' >"$ini" ;;
  esac
  before=$(cd "$dir" && ls -ld --time-style=+%s.%N WIN.INI; [[ -f $ini ]] && sha256sum <"$ini" 2>/dev/null)
  status=0
  (cd "$dir" && PIXORA_DISPLAY=headless PIXORA_SCREEN=640x480 PIXORA_WININI="$ini" \
     PIXORA_LIBPATH="$drivers" PIXORA_SCRIPT="$script" PIXORA_TRANSCRIPT="$dir/transcript.txt" \
     timeout 60 "${run[@]}" "$pixora" >"$dir/out" 2>"$dir/err") || status=$?
  after=$(cd "$dir" && ls -ld --time-style=+%s.%N WIN.INI; [[ -f $ini ]] && sha256sum <"$ini" 2>/dev/null)
  problem=
  if [[ $status -ne 0 ]]; then
    problem="status $status"
  elif [[ $(grep -c "WIN.INI $ini cannot be read" "$dir/err") -ne 1 || $(wc -l <"$dir/err") -ne 1 ]]; then
    problem="not one message naming the file"
  elif grep -q 'Scan Library Open Failure' "$dir/transcript.txt"; then
    problem="the file's driver was used, not the default"
  elif [[ $before != "$after" ]]; then
    problem="the file was changed"
  fi
  if [[ -n $problem ]]; then
    echo "FAIL $kind: $problem"
    sed 's/^/  stderr: /' "$dir/err"
    failed=1
  else
    echo "ok   $kind: $(cat "$dir/err")"
  fi
done
exit $failed
