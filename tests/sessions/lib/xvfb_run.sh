#!/usr/bin/env bash
# Runs a command on an X server of its own, as `xvfb-run -a -s "SERVER-ARGS" COMMAND...` does,
# except that the server must take the display it is given before the command runs: xvfb-run -a
# guesses a number from the lock files, and sessions started side by side can guess the same one
# and then talk to each other's server. Ends with the command's status; the server ends with it.
set -uo pipefail
server_args=()
while (($#)); do
  case $1 in
    -a) shift ;;
    -s) read -r -a server_args <<<"$2"; shift 2 ;;
    *) break ;;
  esac
done
(($#)) || { echo "usage: $0 [-a] [-s SERVER-ARGS] COMMAND..." >&2; exit 2; }
dir=$(mktemp -d)
server= command=
# The server, the command and the directory go with this script however it ends (a test's
# timeout sends TERM).
finish() {
  [ -z "$command" ] || { kill "$command" 2>/dev/null; wait "$command" 2>/dev/null; }
  [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
source "$(dirname "${BASH_SOURCE[0]}")/own_xvfb.sh"
if ! own_xvfb "$dir" "${server_args[@]}"; then
  echo "the X server did not start:" >&2
  cat "$dir/server.txt" >&2
  exit 1
fi
export DISPLAY=$display
export XAUTHORITY=$dir/auth
unset WAYLAND_DISPLAY
# In the background, so that a TERM reaches this script's trap at once.
"$@" &
command=$!
wait "$command"
status=$?
command=
exit "$status"
