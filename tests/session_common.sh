# What the sessions on a real X server share; sourced by each, after its `set` line.
#   session_needs TOOL...  ends the session as skipped (77) when one of them is missing
#   session_start          a working directory of its own, removed at exit with everything in
#                          it, a private runtime directory, and the X server as the program's
#                          platform whatever the calling shell says (CI shells often export
#                          QT_QPA_PLATFORM=offscreen; the suite runs the sessions in one)
#   session_wm WM          starts a window manager (openbox, icewm, mutter or kwin) and waits
#                          until it manages the screen; mutter and kwin on a D-Bus session of
#                          their own (session_bus)
#   session_bus            a private D-Bus session for the rest of the session; at exit the
#                          services it started on demand end with it
#   pids+=(PID)            a process ended at exit

# CI installs every tool the sessions need: there a missing one is a failure, not a skip.
session_needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    [ "${CI:-}" = true ] && { echo "FAIL: $tool is missing"; exit 1; }
    echo "skipped: $tool is missing"
    exit 77
  done
}

session_cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "${bus_pid:-}" ]; then
    for p in $(ps -o pid= --ppid "$bus_pid"); do kill "$p" 2>/dev/null || true; done
    kill "$bus_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}

session_bus() {
  session_needs dbus-daemon
  local address
  { read -r address && read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=$address
}

session_start() {
  work=$(mktemp -d)
  pids=()
  trap session_cleanup EXIT
  cd "$work"
  export XDG_RUNTIME_DIR="$work/runtime"
  export QT_QPA_PLATFORM=xcb
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
}

session_wm() {
  local -a start
  case $1 in
    openbox) start=(openbox --sm-disable) ;;
    icewm) start=(icewm) ;;
    mutter) start=(mutter --x11 --replace) ;;
    kwin) start=(kwin_x11 --replace) ;;
    *) echo "unknown window manager $1"; exit 2 ;;
  esac
  session_needs wmctrl "${start[0]}"
  case $1 in mutter | kwin) session_bus ;; esac
  # The desktop's settings and caches of this session's own, in its working directory.
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
  "${start[@]}" >"$work/wm.txt" 2>&1 &
  pids+=($!)
  local _
  for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "$1 did not start:"
  cat "$work/wm.txt"
  exit 1
}
