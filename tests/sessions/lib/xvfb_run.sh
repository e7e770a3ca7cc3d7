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
# Only this session's clients may connect: a cookie for whichever display the server picks (an
# entry of any address and no display number matches every display).
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
{
  printf '\xff\xff\x00\x00\x00\x00\x00\x12MIT-MAGIC-COOKIE-1\x00\x10'
  printf "$(sed 's/../\\x&/g' <<<"$cookie")"
} >"$dir/auth"
# A display number of its own, tried until a server takes it. -displayfd alone counts up from 0,
# as the compositors do for the X servers they start for their X clients: sessions started side
# by side then try the same numbers at the same moment, and one of them can be left with a
# display whose socket another server holds. A random number well above theirs avoids that; the
# server still writes its number to the descriptor once it accepts connections.
for _ in $(seq 20); do
  : >"$dir/display"
  Xvfb ":$((200 + RANDOM % 800))" -displayfd 3 -nolisten tcp -auth "$dir/auth" \
    "${server_args[@]}" 3>"$dir/display" >"$dir/server.txt" 2>&1 &
  server=$!
  for _ in $(seq 300); do
    [ -s "$dir/display" ] && grep -q '^[0-9]\+$' "$dir/display" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^[0-9]\+$' "$dir/display" 2>/dev/null && break
  # That number was taken (its server says so): another one.
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
  server=
done
if [ -z "$server" ]; then
  echo "the X server did not start:" >&2
  cat "$dir/server.txt" >&2
  exit 1
fi
export DISPLAY=":$(cat "$dir/display")"
export XAUTHORITY=$dir/auth
unset WAYLAND_DISPLAY
# In the background, so that a TERM reaches this script's trap at once.
"$@" &
command=$!
wait "$command"
status=$?
command=
exit "$status"
