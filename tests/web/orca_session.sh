#!/usr/bin/env bash
# The page as a blind user hears it: Orca on a private D-Bus session with its accessibility bus
# and its settings of its own, its speech written to its debug file (the speech server's audio
# goes nowhere), and chromium on the X display with its tree on that bus; a user walks by
# keyboard alone (orca_client.py).
# Usage: orca_session.sh SITE   (run under tests/sessions/lib/xvfb_run.sh)
set -euo pipefail
site=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3 # Debian's, with the websocket client
source "$here/../sessions/lib/session_common.sh"
session_needs orca speech-dispatcher chromium
[ -x /usr/libexec/at-spi-bus-launcher ] || session_missing at-spi2-core
session_start
session_wm openbox
session_bus

export HOME=$work/home
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" orca-settings
printf 'default_driver=null\n' >"$HOME/.libao"
printf 'AudioOutputMethod "libao"\nTimeout 5\n' >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
speech_server() {
  local pid
  pid=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null) &&
    [ -n "$pid" ] && pids+=("$pid")
  session_cleanup
}
trap speech_server EXIT

# Orca ends every other Orca of this user's at start: only those of its own terminal session
# are this session's.
mkdir bin
printf '#!/bin/sh\nexec /usr/bin/pgrep --session 0 "$@"\n' >bin/pgrep
chmod +x bin/pgrep
export PATH=$work/bin:$PATH

# Orca buffers its debug file unless it is a terminal: it writes to one.
orca=$(printf '%q ' orca --replace -u "$work/orca-settings" --debug-file=/dev/tty)
script -q -e -c "$orca" /dev/null </dev/null >orca.txt 2>&1 &
pids+=($!)
eventually grep -qs "SPEECH OUTPUT: 'Screen reader on.'" orca.txt ||
  { echo "Orca did not start:"; tail -n 20 orca.txt; exit 1; }

cd "$here"
YOX_WEB_SITE=$site TMPDIR=$work "$python" orca_client.py "$work/orca.txt"
