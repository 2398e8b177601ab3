#!/usr/bin/env bash
# The user commands on the command line, as any command behaves there:
#   cli_test.sh PIXORA PXFTOOL JX100_EMU VERSION
# --help and --version on stdout with status 0, an unknown option the usage
# on stderr with status 2, and pixora with nothing to show its window on
# one line that says what to do, status 1, instead of waiting for ever.
set -uo pipefail
pixora=$1 pxftool=$2 emu=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# name | environment (none: no display, no scenario) | command | status |
# what stdout holds (a grep pattern; empty: nothing) | what stderr holds
cases=(
  "pixora help|-|$pixora --help|0|^usage: pixora|"
  "pixora -h|-|$pixora -h|0|^usage: pixora|"
  "pixora version|-|$pixora --version|0|^pixora $version\$|"
  "pixora unknown option|-|$pixora --frobnicate|2||^usage: pixora"
  "pixora no display|-|$pixora|1||^pixora: .*set DISPLAY.*PIXORA_DISPLAY=headless PIXORA_SCRIPT=FILE\$"
  "pixora headless, no scenario|PIXORA_DISPLAY=headless|$pixora|1||PIXORA_SCRIPT"
  "pxftool help|-|$pxftool --help|0|^usage: pxftool|"
  "pxftool version|-|$pxftool --version|0|^pxftool $version\$|"
  "pxftool unknown option|-|$pxftool --frobnicate|2||^usage: pxftool"
  "jx100-emu help|-|$emu --help|0|^usage: jx100-emu|"
  "jx100-emu version|-|$emu --version|0|^jx100-emu $version\$|"
  "jx100-emu unknown option|-|$emu --frobnicate|2||usage: jx100-emu"
)

for c in "${cases[@]}"; do
  IFS='|' read -r name envs cmd want_status want_out want_err <<<"$c"
  [[ $envs == - ]] && envs=
  status=0
  # shellcheck disable=SC2086 # the command and its settings are words
  env -u DISPLAY -u WAYLAND_DISPLAY -u PIXORA_DISPLAY -u PIXORA_SCRIPT $envs \
    PIXORA_WININI="$work/WIN.INI" timeout 20 $cmd >"$work/out" 2>"$work/err" </dev/null ||
    status=$?
  problem=
  if [[ $status -ne $want_status ]]; then
    problem="status $status, not $want_status"
  elif [[ -n $want_out ]] && ! grep -Eq -- "$want_out" "$work/out"; then
    problem="stdout lacks /$want_out/"
  elif [[ -z $want_out && -s $work/out ]]; then
    problem="stdout is not empty"
  elif [[ -n $want_err ]] && ! grep -Eq -- "$want_err" "$work/err"; then
    problem="stderr lacks /$want_err/"
  elif [[ -z $want_err && -s $work/err ]]; then
    problem="stderr is not empty"
  elif [[ $want_status -eq 1 && $(wc -l <"$work/err") -ne 1 ]]; then
    problem="stderr is not one line"
  fi
  if [[ -n $problem ]]; then
    echo "FAIL $name: $problem"
    sed 's/^/  stdout: /' "$work/out"
    sed 's/^/  stderr: /' "$work/err"
    failed=1
  else
    echo "ok   $name"
  fi
done
exit $failed
