#!/usr/bin/env bash
# The window as a screen reader meets it: the program on an accessibility bus of its own (a
# private D-Bus session with at-spi2-core), read and driven by an AT-SPI client.
# Usage: atspi_session.sh YOX-BINARY CLIENT-SCRIPT   (run under xvfb_run.sh)
set -euo pipefail
yox=$1
client=$2
# The client needs Debian's interpreter with its gi bindings, whatever python3 is on PATH.
python=/usr/bin/python3
source "$(dirname "${BASH_SOURCE[0]}")/lib/session_common.sh"
"$python" -c 'import pyatspi' 2>/dev/null || session_missing python3-pyatspi
[ -x /usr/libexec/at-spi-bus-launcher ] || session_missing at-spi2-core
session_start
# A log from an earlier run: a record with mnemonic prefixes, a lone CR, bytes 0x80 and 0x85,
# and more lines than the pane can show.
{
  printf 'Former State: Ad&ding\rLocal\r\nEvent: Tom && Jerry \x80 \x85\r\n'
  for n in $(seq 30); do printf 'Line %d of a record longer than the pane\r\n' "$n"; done
  printf 'New State: Null\r\n\r\n'
} >YOXLog.txt

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
session_bus
# The client listens first, and the program starts once it does.
"$python" "$client" "$(basename "$yox")" listening &
client_pid=$!
eventually test -e listening || { echo "the client did not start"; exit 1; }
"$yox" &
pid=$!
status=0
wait $client_pid || status=$?
timeout 20 tail --pid=$pid -f /dev/null || { echo "the program did not end"; exit 1; }
wait $pid || { echo "the program failed"; exit 1; }
exit $status
