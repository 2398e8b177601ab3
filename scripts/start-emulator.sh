# Sourced by the scripts that scan from the scanner emulator:
#   source start-emulator.sh
#   start_emulator JX100_EMU OUT_PREFIX [OPTION...]
# Starts the emulator in the background (its stdout and stderr in
# OUT_PREFIX.out and OUT_PREFIX.err) and waits for the pseudo-terminal it
# names on its first line. Sets emu_pid and pty; returns 1, with the
# emulator's stderr shown, when it does not start. The caller ends it.
start_emulator() {
  local emu=$1 prefix=$2
  shift 2
  # Made first, so that it is there to be read before the emulator runs.
  : >"$prefix.out"
  "$emu" "$@" >"$prefix.out" 2>"$prefix.err" &
  emu_pid=$!
  pty=
  for _ in $(seq 300); do # at most 30 s
    pty=$(awk '$1 == "PTY" { print $2 }' "$prefix.out")
    [[ -n $pty ]] && return 0
    kill -0 "$emu_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the scanner emulator did not start" >&2
  cat "$prefix.err" >&2
  return 1
}
