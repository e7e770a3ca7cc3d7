#!/usr/bin/env bash
# Starts under the limits a user's shell or desktop may set, in a session like a desktop's (a
# session bus with the accessibility bus launcher on it): with too few descriptors, with no
# thread to be had, and with a bus socket in the runtime directory that another user owns. Each
# start either shows a painted window and writes its launch record, or says one line and ends
# with a non-zero status before the log is opened; none waits for ever.
# Usage: startup_limits.sh YOX-BINARY   (run under xvfb_run.sh)
set -uo pipefail
yox=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/session_common.sh"
session_needs xdotool import identify dbus-send setpriv
[ -x /usr/libexec/at-spi-bus-launcher ] || session_missing at-spi2-core
session_start
session_bus
fail() { echo "FAIL: $*"; exit 1; }
# The accessibility bus runs, as in every GNOME and KDE session.
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
  >/dev/null || fail "the accessibility bus did not start"

launch=$(printf 'Former State: \r\nEvent: Simulation launched\r\nNew State: Null\r\n\r\n')
ended() { ! kill -0 "$1" 2>/dev/null; }
started() { [ "$(cat YOXLog.txt 2>/dev/null)" = "$launch" ]; }
ended_or_started() { ended "$1" || started; }
# The program, $pid, ends by itself with a non-zero status (not a signal's) and one line on
# standard error (err.txt) that holds $1, without a log.
refused() {
  eventually ended "$pid" || fail "$2: neither a started window nor an end; said: $(cat err.txt)"
  wait "$pid"
  local status=$?
  ((status != 0 && (status <= 128 || status > 192))) || fail "$2: exit status $status; said: $(cat err.txt)"
  { [ "$(wc -l <err.txt)" -eq 1 ] && grep -q "$1" err.txt; } || fail "$2: said: $(cat err.txt)"
  [ ! -e YOXLog.txt ] || fail "$2: a log was written without a window"
  echo "ok: $2: $(cat err.txt)"
}
# Either refused, or a window painted and the launch record written; then it is closed.
started_or_refused() {
  eventually ended_or_started "$pid" || fail "$2: no launch record and no end; said: $(cat err.txt)"
  if ended "$pid"; then
    refused "$1" "$2"
    return
  fi
  wid=$(find_window --pid "$pid" --name '^YOX$') || fail "$2: no window"
  eventually painted "$wid" || fail "$2: the window is not painted"
  kill "$pid"
  wait "$pid"
  echo "ok: $2: started"
}
fresh() { cd "$work" && rm -rf run && mkdir run && cd run || exit 1; }
# limited LIMIT [COMMAND...]: runs the program as from a terminal, with only the standard
# descriptors open (ctest leaves others), after the shell's `ulimit LIMIT`; through COMMAND
# (setpriv) when given. Run in the background, the program keeps the process id.
limited() {
  local limit=$1
  shift
  exec "$@" bash -c 'for fd in /proc/$$/fd/*; do fd=${fd##*/}; ((fd > 2)) && eval "exec $fd>&-"; done
    ulimit $1 && exec "$2"' limited "$limit" "$yox"
}

# 1. Descriptors: from far too few up to enough, without and then with a screen reader listening
# (the bridge then also joins the accessibility bus). A start that cannot open all it needs says
# so.
# The sanitizers' runtime opens descriptors of its own and reserves more address space than any
# such limit leaves: those rows say nothing of the program there.
[ -n "${YOX_SANITIZED:-}" ] && echo "skipped under the sanitizers: ulimit -n and ulimit -v"
for reader in ${YOX_SANITIZED:+none} false true; do
  [ "$reader" = none ] && break
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:$reader >/dev/null || fail "the accessibility bus took no screen reader"
  for limit in $(seq 5 14); do
    fresh
    limited "-n $limit" 2>err.txt &
    pid=$!
    pids+=("$pid")
    started_or_refused "descriptors" "ulimit -n $limit, screen reader listening: $reader"
  done
done

# 2. No thread to be had: a user at the limit of processes (which binds no superuser: the program
# runs as nobody then), or an address space too small for a thread's stack.
as_user=()
runtime=$XDG_RUNTIME_DIR
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 0711 "$work"
  cp "$XAUTHORITY" "$work/xauth" && chown 65534 "$work/xauth" && export XAUTHORITY=$work/xauth
  mkdir -m 0700 "$work/user-runtime" && chown 65534 "$work/user-runtime"
  export XDG_RUNTIME_DIR=$work/user-runtime
fi
limits=("-u 1" "-u 2")
[ -n "${YOX_SANITIZED:-}" ] || limits+=("-v 100000")
for limit in "${limits[@]}"; do
  fresh
  [ ${#as_user[@]} -eq 0 ] || chown 65534 .
  limited "$limit" "${as_user[@]}" 2>err.txt &
  pid=$!
  pids+=("$pid")
  refused "thread" "ulimit $limit"
done
export XDG_RUNTIME_DIR=$runtime

# 3. No bus named, and at the runtime directory's bus a socket that belongs to another user: the
# program does not join it (it would hand that user its accessibility tree).
if [ "$(id -u)" = 0 ]; then
  fresh
  planted="unix:path=$XDG_RUNTIME_DIR/bus"
  dbus-daemon --session --address="$planted" --nofork --nopidfile --nosyslog 2>/dev/null &
  pids+=($!)
  ping_planted() { dbus-send --bus="$planted" --dest=org.freedesktop.DBus / org.freedesktop.DBus.Ping 2>/dev/null; }
  eventually ping_planted || fail "the planted bus did not start"
  chown 65534 "$XDG_RUNTIME_DIR/bus"
  env -u DBUS_SESSION_BUS_ADDRESS "$yox" 2>err.txt &
  pid=$!
  pids+=("$pid")
  eventually started || fail "no launch record beside a planted bus; said: $(cat err.txt)"
  for name in $(dbus-send --bus="$planted" --dest=org.freedesktop.DBus --print-reply / \
    org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    ! dbus-send --bus="$planted" --dest=org.freedesktop.DBus --print-reply / \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      grep -qw "uint32 $pid" || fail "the program joined a bus that another user owns"
  done
  kill "$pid"
  wait "$pid"
  echo "ok: a bus socket of another user's is not joined"
else
  echo "skipped: planting a socket of another user's needs root"
fi
