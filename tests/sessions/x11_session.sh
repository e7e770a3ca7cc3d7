#!/usr/bin/env bash
# A whole session on a real X server with a window manager: the program started with
# arguments it must ignore, a screenshot, keys through the X server, and the close box.
# Usage: x11_session.sh YOX-BINARY SCREENSHOT-PATH [WINDOW-MANAGER]   (run under xvfb_run.sh; the
# manager is openbox unless named, see session_wm)
set -euo pipefail
yox=$1
shot=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session_common.sh"
session_needs xdotool wmctrl import identify
session_start
session_wm "${3:-openbox}"

# Toolkit options on the command line must change nothing: still a window on this server.
"$yox" -platform offscreen --help -style bogus extra >stdout.txt 2>stderr.txt &
yox_pid=$!
wid=$(find_window --name '^YOX$') || true
if [ -z "$wid" ]; then
  echo "no YOX window appeared; the program said:"; cat stderr.txt; exit 1
fi
# The desktop entry names the window's class, so that a dock matches the window to its launcher.
class=$(sed -n 's/^StartupWMClass=//p' "$here/../../packaging/org.yoxsim.yox.desktop")
grep -q "\"$class\"\$" <<<"$(xprop -id "$wid" WM_CLASS)" ||
  { echo "the window's class, $(xprop -id "$wid" WM_CLASS), is not the entry's \"$class\""; exit 1; }
xdotool windowactivate --sync "$wid"
eventually painted "$wid" || { echo "the window never showed its dialog"; exit 1; }
import -frame -window "$wid" "$shot"
# Where the screen holds it, the window has its normal size.
size=$(xwininfo -id "$wid" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}')
[ "$size" = "$normal_size" ] || { echo "window of $size, not $normal_size"; exit 1; }

# Each key is seen to act before the next.
xdotool key --clearmodifiers Tab Return # Tab to Add DSA Local, Enter presses it
eventually grep -q "Add DSA Local" YOXLog.txt || { echo "Enter pressed nothing"; exit 1; }
for key in alt+s alt+q; do # Show Log, then Quit the replay
  eventually painted "$wid" && picture "$wid" before.ppm
  xdotool key --clearmodifiers "$key"
  eventually repainted "$wid" before.ppm || { echo "$key changed nothing"; exit 1; }
done
wmctrl -c YOX # the close box, as the window manager sends it

status=0
timeout 20 tail --pid="$yox_pid" -f /dev/null || { echo "the program did not end"; exit 1; }
wait "$yox_pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat stderr.txt; exit 1; }

expected=$(printf 'Former State: \r\nEvent: Simulation launched\r\nNew State: Null\r\n\r\nFormer State: Null\r\nEvent: Add DSA Local\r\nNew State: Adding Local\r\n\r\n')
actual=$(cat YOXLog.txt)
if [ "$actual" != "$expected" ]; then
  echo "unexpected log:"; od -c YOXLog.txt | head -20; exit 1
fi
echo "session ok; screenshot in $shot"
