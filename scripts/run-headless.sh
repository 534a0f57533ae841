#!/usr/bin/env bash
# Runs a command on a virtual display of its own and returns the command's status.
# The X server chooses a free display number itself (-displayfd), so any number of these
# may start at the same moment, as the window tests do under a parallel test run.
#   scripts/run-headless.sh COMMAND [ARG...]        (screen: KC_SCREEN, default 1280x1024x24)
set -u
screen=${KC_SCREEN:-1280x1024x24}
dir=$(mktemp -d "${TMPDIR:-/tmp}/kc-xvfb.XXXXXX") || exit 1
xpid=
finish() {
  if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xpid=$!

# The server writes its display number once it takes connections.
for _ in $(seq 1 400); do
  if grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; then
    break
  fi
  if ! kill -0 "$xpid" 2>/dev/null; then
    echo "run-headless: the virtual display did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
number=$(head -n 1 "$dir/display")
if [ -z "$number" ]; then
  echo "run-headless: the virtual display gave no number in 20 s" >&2
  exit 1
fi

DISPLAY=":$number" XAUTHORITY=/dev/null "$@"
status=$?
exit "$status"
