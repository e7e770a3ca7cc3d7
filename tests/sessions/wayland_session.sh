#!/usr/bin/env bash
# The window in a Wayland session, under a headless compositor: GNOME's (mutter) on a virtual
# monitor, or KDE's (KWin) on its virtual backend. Read and driven through AT-SPI, with real keys
# and clicks through the compositor's own input (mutter's remote-desktop interface, KWin's
# fake-input protocol); under KWin, the window manager's view of the window and its maximize,
# restore and minimize through KWin's scripting. What the program asks of the compositor is read
# from the toolkit's protocol log: the app id names the desktop entry, and the About box is a
# dialog of the main window (its parent is the main window's toplevel).
# On an output smaller than the window's normal size, the window fits it whole, frame included.
# Usage: wayland_session.sh mutter|kwin WIDTHxHEIGHT YOX-BINARY CLIENT-SCRIPT
set -euo pipefail
compositor=$1
output=$2
yox=$3
client=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3 # Debian's interpreter, with its gi bindings
source "$here/lib/session_common.sh"
session_compositor_needs "$compositor"
"$python" -c 'import pyatspi' 2>/dev/null || session_missing python3-pyatspi
session_start
session_compositor "$compositor" "$output"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
WAYLAND_DEBUG=client "$yox" 2>protocol.txt &
yox_pid=$!
status=0
entry=$(basename "$here/../../packaging/"*.desktop .desktop)
"$python" "$client" "$(basename "$yox")" "$compositor" "$entry" "$output" "$normal_size" || status=$?
timeout 20 tail --pid="$yox_pid" -f /dev/null || { echo "the program did not end"; exit 1; }
wait "$yox_pid" || { echo "the program failed"; grep -v '^\[' protocol.txt; exit 1; }

fail() { echo "FAIL: $*"; status=1; }
# The app id is the desktop entry's name.
grep -q "set_app_id(\"$entry\")" protocol.txt ||
  fail "the app id is not \"$entry\": $(grep -o 'set_app_id([^)]*)' protocol.txt | sort -u)"
# The About box's toplevel has the main window's toplevel for its parent.
main=$(grep -B20 'set_title("YOX")' protocol.txt | grep -o 'xdg_toplevel@[0-9]*' | tail -n 1 || true)
about=$(grep 'set_title("About YOX")' protocol.txt | grep -o 'xdg_toplevel@[0-9]*' | head -n 1 || true)
if [ -z "$about" ]; then
  fail "no About box was shown"
elif ! grep -q "$about\.set_parent($main)" protocol.txt; then
  fail "the About box ($about) is not a dialog of the main window ($main): $(grep "$about.set_parent" protocol.txt || true)"
fi
[ "$status" -eq 0 ] && echo "wayland session under $compositor ok"
exit "$status"
