#!/usr/bin/env bash
# The application's screens against their reference pictures.
#   run_screens.sh BUILD_DIR [--update] [NAME...]
# Each NAME is a line of screens.list: a scenario script run headless on a
# display adapter and screen size, with the scanner emulator on COM1 when
# the line asks for it, and with the painting check on. Every screenshot
# that the script takes is compared exactly with ref/NAME-SHOT.png
# (compare_png.py); a difference leaves ref/NAME-SHOT.new.png and
# ref/NAME-SHOT.diff.png beside the reference and fails. Without names,
# every line. --update makes the screenshots the references (after a
# deliberate change of what is shown: look at each one before committing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run_screens.sh BUILD_DIR [--update] [NAME...]}" && pwd)
shift
update=
if [[ ${1:-} == --update ]]; then
  update=--update
  shift
fi
python=/usr/bin/python3

# name script adapter screen emulator-faults ("-": no emulator, "none": no faults)
mapfile -t lines < <(grep -v '^\s*\(#\|$\)' "$here/screens.list")
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for line in "${lines[@]}"; do
    names+=("${line%% *}")
  done
fi

run_one() {
  local name=$1 n script adapter screen emu
  local line
  for line in "${lines[@]}"; do
    read -r n script adapter screen emu <<<"$line"
    [[ $n == "$name" ]] && break
    n=
  done
  if [[ -z $n ]]; then
    echo "screens: no scenario $name in screens.list" >&2
    return 1
  fi
  # The run's folder; the script is copied into it, so that the painting
  # check's pictures of a failed run are written there, and the folder is
  # kept when the run fails.
  local work emu_pid=
  work=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "[[ -n \$emu_pid ]] && kill \$emu_pid 2>/dev/null; wait 2>/dev/null" RETURN
  cd "$work"
  printf '[scanr]\nport=0\n' >WIN.INI
  cp "$here/$script" .
  local env=(PIXORA_DISPLAY=headless PIXORA_ADAPTER="$adapter" PIXORA_SCREEN="$screen"
    PIXORA_WININI="$work/WIN.INI" PIXORA_LIBPATH="$build/driver" PIXORA_CHECK_PAINT=1
    PIXORA_SCRIPT="$work/$script" PIXORA_TRANSCRIPT="$work/transcript.txt")
  if [[ $emu != - ]]; then
    local faults=()
    [[ $emu != none ]] && faults=(--fault "$emu")
    "$build/bin/jx100-emu" "${faults[@]}" >emu.out 2>emu.err &
    emu_pid=$!
    local pty= i
    for i in $(seq 100); do
      pty=$(awk '$1 == "PTY" { print $2 }' emu.out)
      [[ -n $pty ]] && break
      sleep 0.1
    done
    if [[ -z $pty ]]; then
      echo "screens $name: the scanner emulator did not start" >&2
      cat emu.err >&2
      return 1
    fi
    env+=(PIXORA_COM1="$pty")
  fi
  if ! env "${env[@]}" timeout 120 "$build/bin/pixora" 2>stderr.txt; then
    echo "screens $name: pixora failed (its folder is kept: $work):" >&2
    cat stderr.txt transcript.txt >&2 || true
    return 1
  fi
  # Masks: "# mask SHOT.png X0,Y0,X1,Y1 [SCREEN]" lines of the script
  # (with a screen size: on that screen only).
  local shot masks file box on status=0
  for shot in *.png; do
    [[ -e $shot ]] || continue
    masks=()
    while read -r _ _ file box on; do
      [[ $file == "$shot" && ( -z $on || $on == "$screen" ) ]] && masks+=(--mask "$box")
    done < <(grep '^# mask ' "$here/$script" || true)
    "$python" "$here/compare_png.py" "$shot" "$here/ref/$name-$shot" "${masks[@]}" $update ||
      status=1
  done
  cd /
  rm -rf "$work"
  return $status
}

failed=0
for name in "${names[@]}"; do
  (run_one "$name") || failed=1
done
exit $failed
