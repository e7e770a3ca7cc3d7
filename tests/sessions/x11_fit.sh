#!/usr/bin/env bash
# The window, frame included, inside a work area smaller than its normal size at a device pixel
# ratio of 2 (QT_FONT_DPI=192), where the frame's margins reach the toolkit rounded to whole
# pixels of its own, under a window manager that frames it.
# Usage: x11_fit.sh YOX-BINARY   (run on an X server with a 1280x800 screen)
set -uo pipefail
yox=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/session_common.sh"
session_needs xdotool wmctrl xwininfo xprop
session_start
session_wm openbox
fail() { echo "$*"; exit 1; }

QT_FONT_DPI=192 "$yox" 2>err.txt &
pid=$!
wid=$(find_window --pid "$pid" --name '^YOX$') || fail "no window; the program said: $(cat err.txt)"
eventually inside_work_area "$wid" || fail "$(leaves_work_area "$wid")"
wmctrl -c YOX
timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after the close box"
echo "the window fits at a ratio of 2"
