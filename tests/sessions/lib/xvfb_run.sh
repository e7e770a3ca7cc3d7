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
# A display number of its own. Two X servers started at once on the same number may both run
# (each passes the other's lock while it is being written), and the clients of one session then
# reach the other's server, whose key they lack. So sessions choose and start their servers one
# at a time, under a lock that every session on this machine takes, and only a number that no
# server holds or has locked; -displayfd tells when the server accepts connections. The numbers
# from 200 up stay clear of those the compositors count up from 0 for their X servers.
free() { # whether no X server holds or has locked display $1
  [ ! -e "/tmp/.X$1-lock" ] && [ ! -e "/tmp/.X11-unix/X$1" ] &&
    ! grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix
}
exec 9>>/tmp/.yox-x-displays.lock
flock 9
for _ in $(seq 20); do
  number=$((200 + RANDOM % 800))
  free "$number" || continue
  : >"$dir/display"
  # -noreset: a server that resets when its last client leaves (a look that finds no window
  # manager yet) drops the connections still being set up then (the manager's own).
  Xvfb ":$number" -displayfd 3 -nolisten tcp -noreset -auth "$dir/auth" \
    "${server_args[@]}" 3>"$dir/display" 9>&- >"$dir/server.txt" 2>&1 &
  server=$!
  for _ in $(seq 1500); do
    grep -q '^[0-9]\+$' "$dir/display" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.02
  done
  grep -q '^[0-9]\+$' "$dir/display" && break
  # A server from outside the sessions took that number meanwhile: another one.
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
  server=
done
exec 9>&-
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
