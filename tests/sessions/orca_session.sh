#!/usr/bin/env bash
# The window as a blind user hears it: Orca, the screen reader GNOME ships, started before the
# program as on a desktop, on a private D-Bus session with its accessibility bus, its settings
# of its own, and its speech written to its debug file; a user walks by keyboard alone.
# Under X, the program is an X client of openbox's; given a compositor (mutter or kwin), it is a
# native client of that compositor's, headless, whose own input the keys come through.
# Usage: orca_session.sh YOX-BINARY CLIENT-SCRIPT   (run under xvfb_run.sh)
#        orca_session.sh YOX-BINARY CLIENT-SCRIPT mutter|kwin
set -euo pipefail
yox=$1
client=$2
compositor=${3:-}
# Orca and the client need Debian's interpreter with its gi bindings, whatever python3 is on PATH.
python=/usr/bin/python3
source "$(dirname "${BASH_SOURCE[0]}")/lib/session_common.sh"
session_needs orca speech-dispatcher
[ -x /usr/libexec/at-spi-bus-launcher ] || session_missing at-spi2-core
if [ -n "$compositor" ]; then
  session_compositor_needs "$compositor"
  session_needs Xwayland xkbcomp
  session_start
  # Orca sets its own modifier key in the keyboard map of the desktop's X server.
  session_compositor "$compositor" 1280x800 xwayland
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
else
  session_needs xdotool
  session_start
  session_wm openbox
  session_bus
fi

# The speech server Orca starts on demand, with no sound card: its audio goes nowhere, what it
# is asked to say is in Orca's debug file. It ends by itself once Orca has gone (Timeout), and
# with the session anyway.
export HOME=$work/home
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" orca-settings
printf 'default_driver=null\n' >"$HOME/.libao"
printf 'AudioOutputMethod "libao"\nTimeout 5\n' >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

# Orca ends every other Orca of this user's at start (and will not start beside one): only those
# of its own terminal session are this session's, others belong to sessions running beside it.
mkdir bin
printf '#!/bin/sh\nexec /usr/bin/pgrep --session 0 "$@"\n' >bin/pgrep
chmod +x bin/pgrep
export PATH=$work/bin:$PATH

# Orca buffers its debug file unless it is a terminal: it writes to one, whose lines reach the
# file at once.
orca=$(printf '%q ' orca --replace -u "$work/orca-settings" --debug-file=/dev/tty)
script -q -e -c "$orca" /dev/null </dev/null >orca.txt 2>&1 &
eventually grep -qs "SPEECH OUTPUT: 'Screen reader on.'" orca.txt ||
  { echo "Orca did not start:"; tail -n 20 orca.txt; exit 1; }

# Under a compositor, the program's standard error is its protocol log (WAYLAND_DEBUG), which
# says when its window has the keyboard.
if [ -n "$compositor" ]; then
  WAYLAND_DEBUG=client "$yox" >stdout.txt 2>protocol.txt &
  ln -s protocol.txt stderr.txt
else
  "$yox" >stdout.txt 2>stderr.txt &
fi
yox_pid=$!
status=0
if [ -n "$compositor" ]; then
  # The compositor activates the new window itself; the client closes it when it is done.
  "$python" "$client" orca.txt "$compositor" || status=$?
else
  wid=$(find_window --name '^YOX$') || { echo "no YOX window appeared:"; cat stderr.txt; exit 1; }
  xdotool windowactivate --sync "$wid"
  "$python" "$client" orca.txt || status=$?
  wmctrl -c YOX
fi
timeout 20 tail --pid="$yox_pid" -f /dev/null || { echo "the program did not end"; exit 1; }
wait "$yox_pid" || { echo "the program failed:"; grep -v '^\[' stderr.txt; exit 1; }
exit $status
