#!/usr/bin/env bash
# Faults of the display, on a real X server with a window manager and a screen smaller than
# the window's normal size: the window fits the screen, and fits again when a panel comes and
# goes while it runs, a start with standard error closed
# keeps the X connection clean (with or without a /dev/null), a start without a session bus
# leaves nothing behind while one in the runtime directory is still used, and a lost X connection
# ends the program cleanly.
# Usage: x11_faults.sh YOX-BINARY   (run under xvfb_run.sh with a 640x480 screen)
set -uo pipefail
yox=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/session_common.sh"
session_needs xdotool wmctrl xwininfo xprop
session_start
session_wm openbox
fail() { echo "$*"; exit 1; }

window_of() { find_window --pid "$1" --name '^YOX$'; }
# Waits for the program to end by itself; its exit status, or 124 when it did not end.
status_of() {
  timeout 20 tail --pid="$1" -f /dev/null || return 124
  wait "$1"
}
width_of() { xwininfo -id "$1" | awk '/Width:/ {print $NF}'; }
width_is() { [ "$(width_of "$1")" = "$2" ]; }
# Show Log and Quit (with the log a directory, one more diagnostic), then the close box: the
# program, $pid with window $wid, ends by itself with status 0.
show_log_and_close() {
  xdotool windowactivate --sync "$wid"
  # The keys and then the close box reach the program in this order through the X server.
  xdotool key --clearmodifiers alt+s
  xdotool key --clearmodifiers alt+q
  wmctrl -c YOX
  status_of "$pid" || fail "exit status $? $1"
}
launch=$(printf 'Former State: \r\nEvent: Simulation launched\r\nNew State: Null\r\n\r\n')

# 1. The whole window, frame included, fits a screen smaller than the window at its normal size.
mkdir fits && cd fits
"$yox" 2>err.txt &
pid=$!
wid=$(window_of "$pid")
[ -n "$wid" ] || fail "no window; the program said: $(cat err.txt)"
eventually inside_work_area "$wid" || fail "$(leaves_work_area "$wid")"
# A panel that comes while the program runs, reserving the bottom 160 px: the window fits the
# smaller work area again; when the panel goes, the window has its room back.
width=$(width_of "$wid")
xmessage -name yoxpanel -geometry 640x20+0+460 panel >/dev/null 2>&1 &
panel_pid=$!
panel=$(timeout 20 xdotool search --sync --onlyvisible --classname yoxpanel | head -n 1)
[ -n "$panel" ] || fail "no panel window"
xprop -id "$panel" -f _NET_WM_STRUT_PARTIAL 32c \
  -set _NET_WM_STRUT_PARTIAL "0, 0, 0, 160, 0, 0, 0, 0, 0, 0, 0, 639"
eventually work_area_is "0, 0, 640, 320" ||
  fail "openbox did not take the panel: $(xprop -root _NET_WORKAREA)"
eventually inside_work_area "$wid" || fail "with the panel: $(leaves_work_area "$wid")"
kill "$panel_pid"
eventually width_is "$wid" "$width" ||
  fail "the window is $(width_of "$wid") wide after the panel went, not $width again"
eventually inside_work_area "$wid" || fail "after the panel: $(leaves_work_area "$wid")"
wmctrl -c YOX
status_of "$pid" || fail "exit status $? after the close box"
cd ..

# 2. Started with standard error closed: descriptor 2 is /dev/null, so the diagnostics of a log
# that cannot be opened go nowhere instead of into the X connection.
mkdir closed && cd closed
mkdir YOXLog.txt
"$yox" 2>&- &
pid=$!
wid=$(window_of "$pid")
[ -n "$wid" ] || fail "no window with standard error closed"
fd2=$(readlink "/proc/$pid/fd/2")
[ "$fd2" = /dev/null ] || fail "descriptor 2 is $fd2"
show_log_and_close "with standard error closed"
cd ..

# 2b. The same where there is no /dev/null to fill descriptor 2 with (a container's bare /dev):
# something else takes it, so the diagnostics still stay out of the X connection.
if unshare -m true 2>/dev/null; then
  mkdir bare && cd bare
  mkdir YOXLog.txt
  # unshare and sh exec: the program keeps the process id.
  unshare -m sh -c 'mount -t tmpfs none /dev && exec "$1" 2>&-' sh "$yox" &
  pid=$!
  wid=$(window_of "$pid")
  [ -n "$wid" ] || fail "no window without /dev/null and with standard error closed"
  fd2=$(readlink "/proc/$pid/fd/2")
  [[ $fd2 != socket:* ]] || fail "descriptor 2 is $fd2, the display connection"
  show_log_and_close "without /dev/null"
  cd ..
else
  echo "skipped: a start without /dev/null needs a mount namespace (unshare -m), refused here"
fi

# 2c. Started without a session bus (a bare X session, ssh -X): the program starts none of its
# own, so nothing of it outlives it, and it writes nothing but its log.
mkdir nobus nobus/home && cd nobus
mark="YOX_TEST_SESSION=$PWD" # in the environment of the program and of anything it starts
env -u DBUS_SESSION_BUS_ADDRESS HOME="$PWD/home" "$mark" "$yox" 2>err.txt &
pid=$!
wid=$(window_of "$pid")
[ -n "$wid" ] || fail "no window without a session bus; the program said: $(cat err.txt)"
wmctrl -c YOX
status_of "$pid" || fail "exit status $? without a session bus"
left=()
for environ in /proc/[0-9]*/environ; do
  p=${environ#/proc/}
  p=${p%/environ}
  grep -qzxF "$mark" "$environ" 2>/dev/null && left+=("$p")
done
if ((${#left[@]})); then
  kill "${left[@]}" 2>/dev/null
  fail "still running after the program: $(ps -o pid=,ppid=,args= -p "${left[*]}" 2>/dev/null)"
fi
[ -z "$(find home -mindepth 1)" ] || fail "written in HOME: $(find home -mindepth 1)"
[ "$(ls)" = "$(printf 'YOXLog.txt\nerr.txt\nhome')" ] || fail "written beside the log: $(ls)"
cd ..

# 2d. With no address named but the session's bus in the runtime directory (a user session's
# bus), the program still uses that one, where assistive technology finds it.
if command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null; then
  mkdir runtimebus && cd runtimebus
  bus="unix:path=$XDG_RUNTIME_DIR/bus"
  dbus-daemon --session --address="$bus" --nofork --nopidfile --nosyslog 2>/dev/null &
  ping_bus() { dbus-send --bus="$bus" --dest=org.freedesktop.DBus / org.freedesktop.DBus.Ping 2>/dev/null; }
  eventually ping_bus ||
    fail "the session bus did not start"
  env -u DBUS_SESSION_BUS_ADDRESS "$yox" 2>err.txt &
  pid=$!
  wid=$(window_of "$pid")
  [ -n "$wid" ] || fail "no window with the runtime directory's bus; said: $(cat err.txt)"
  on_bus() { # whether the program holds a connection to the bus
    local name
    for name in $(dbus-send --bus="$bus" --dest=org.freedesktop.DBus --print-reply / \
      org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
      dbus-send --bus="$bus" --dest=org.freedesktop.DBus --print-reply / \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
        grep -qw "uint32 $pid" && return 0
    done
    return 1
  }
  eventually on_bus || fail "the program is not on the session's bus in the runtime directory"
  wmctrl -c YOX
  status_of "$pid" || fail "exit status $? with the runtime directory's bus"
  cd ..
else
  echo "skipped: the session bus in the runtime directory needs dbus-daemon and dbus-send"
fi

# 3. The X connection lost (the window killed, as xkill or a force quit does): one line on
# standard error, a non-zero status, no crash and no core, and the log as it was.
mkdir lost && cd lost
ulimit -c unlimited
"$yox" 2>err.txt &
pid=$!
wid=$(window_of "$pid")
[ -n "$wid" ] || fail "no window; the program said: $(cat err.txt)"
xdotool windowkill "$wid"
status_of "$pid"
status=$?
((status != 0 && status != 124 && status < 128)) || fail "exit status $status; said: $(cat err.txt)"
[ "$(wc -l <err.txt)" -eq 1 ] || fail "said: $(cat err.txt)"
! ls core* >/dev/null 2>&1 || fail "a core file was left"
[ "$(cat YOXLog.txt)" = "$launch" ] || fail "unexpected log: $(od -c YOXLog.txt | head)"
echo "display faults ok: $(cat err.txt)"
