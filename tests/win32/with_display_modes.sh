#!/usr/bin/env bash
# Runs a Windows program under Wine (run-under-wine.sh) on this X server, once the server offers
# a 640x480 display mode beside its starting size, so that the program can change the display.
# Usage: with_display_modes.sh PROGRAM [ARGUMENTS...]   (run under xvfb_run.sh with a screen of
# 1280x800 and -noreset: the server forgets an added mode when its last client leaves)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../sessions/lib/session_common.sh"
session_needs xrandr
output=$(xrandr | awk '/ connected/ {print $1; exit}')
[ -n "$output" ] || { echo "the X server has no RandR output"; exit 1; }
xrandr --newmode yox640 25 640 656 752 800 480 490 492 525
xrandr --addmode "$output" yox640
YOX_WINE_DISPLAY=$DISPLAY exec bash "$(dirname "$0")/run-under-wine.sh" "$@"
