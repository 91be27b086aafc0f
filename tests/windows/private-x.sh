#!/usr/bin/env bash
# private-x.sh COMMAND ARGS... -- runs the command on an Xvfb of its own (1280 x 1024, 24 bits,
# on a display number Xvfb chooses), stopped when the command ends; the command's status.
#
# The Windows golden test runs under Wine through it (its CTest emulator, before
# wine-run.sh): Wine's windows and OpenGL need an X server, which the Windows build's CTest,
# unlike the Linux build's, does not start.
set -euo pipefail
scratch=$(mktemp -d)
xvfb=
stop() {
  if [[ -n "$xvfb" ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap stop EXIT
mkfifo "$scratch/display"
# -noreset: between Wine's clients the server would otherwise start over and refuse the next.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$scratch/display" </dev/null >/dev/null 2>"$scratch/xvfb.log" &
xvfb=$!
# Xvfb writes its display's number once it accepts clients; the pipe ends empty if it fails.
if ! read -r number <"$scratch/display" || [[ -z "$number" ]]; then
  echo "private-x.sh: Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
