# own_xvfb DIR [SERVER-ARGS...]: starts Xvfb on a display number of its own, for this process's
# clients alone: sets `server` (its process) and `display` (":N"), its key in DIR/auth and its
# output in DIR/server.txt; false when no server started. Sourced by xvfb_run.sh and by the
# benchmarks, whose servers must not be reached by the sessions' clients, nor theirs by them.
own_xvfb() {
  local dir=$1 cookie number _
  shift
  server=
  display=
  # Only this process's clients may connect: a cookie for whichever display the server picks
  # (an entry of any address and no display number matches every display).
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  {
    printf '\xff\xff\x00\x00\x00\x00\x00\x12MIT-MAGIC-COOKIE-1\x00\x10'
    printf "$(sed 's/../\\x&/g' <<<"$cookie")"
  } >"$dir/auth"
  # A display number of its own. Two X servers started at once on the same number may both run
  # (each passes the other's lock while it is being written), and the clients of one then reach
  # the other's server. So servers are chosen and started one at a time, under a lock that every
  # user of this script on the machine takes, and only on a number that no server holds or has
  # locked; -displayfd tells when the server accepts connections. The numbers from 200 up stay
  # clear of those the compositors count up from 0 for their X servers.
  exec {lock}>>/tmp/.yox-x-displays.lock
  flock "$lock"
  for _ in $(seq 20); do
    number=$((200 + RANDOM % 800))
    own_xvfb_free "$number" || continue
    : >"$dir/display"
    # -noreset: a server that resets when its last client leaves (a look that finds no window
    # manager yet) drops the connections still being set up then (the manager's own).
    Xvfb ":$number" -displayfd 3 -nolisten tcp -noreset -auth "$dir/auth" "$@" \
      3>"$dir/display" {lock}>&- >"$dir/server.txt" 2>&1 &
    server=$!
    for _ in $(seq 1500); do
      grep -q '^[0-9]\+$' "$dir/display" && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.02
    done
    grep -q '^[0-9]\+$' "$dir/display" && break
    # A server from outside took that number meanwhile: another one.
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
  done
  exec {lock}>&-
  [ -n "$server" ] || return 1
  display=":$(cat "$dir/display")"
}
own_xvfb_free() { # whether no X server holds or has locked display $1
  [ ! -e "/tmp/.X$1-lock" ] && [ ! -e "/tmp/.X11-unix/X$1" ] &&
    ! grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix
}
