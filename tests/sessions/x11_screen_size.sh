#!/usr/bin/env bash
# The screen changes size while the program runs (RandR, as a user's display settings or a
# second monitor's coming and going do it), under a window manager: the window shrinks to fit a
# screen smaller than its normal size, every control within reach, and has its normal size back
# when the screen grows again.
# Usage: x11_screen_size.sh YOX-BINARY   (run under xvfb_run.sh with a 1280x800 screen: the
# virtual server lets the screen shrink from its starting size and grow back up to it)
set -uo pipefail
yox=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/session_common.sh"
session_needs xdotool wmctrl xwininfo xprop xdpyinfo xrandr
session_start
session_wm openbox
fail() { echo "$*"; exit 1; }

size_of() { xwininfo -id "$1" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}'; }
size_is() { [ "$(size_of "$1")" = "$2" ]; }
smaller_than() {
  local w h
  IFS=x read -r w h <<<"$(size_of "$1")"
  ((w < ${2%x*} && h < ${2#*x}))
}
screen_is() { grep -q "dimensions: *$1 pixels" <<<"$(xdpyinfo)"; }
# The virtual server's output offers only its starting size: a smaller mode is added to it.
output=$(xrandr | awk '/ connected/ {print $1; exit}')
[ -n "$output" ] || fail "the X server has no RandR output: $(xrandr 2>&1)"
xrandr --newmode yox640 25 640 656 752 800 480 490 492 525 &&
  xrandr --addmode "$output" yox640 || fail "the X server takes no 640x480 mode"
screen_size() {
  xrandr --output "$output" --mode "$1" || fail "RandR refused mode $1"
}

"$yox" 2>err.txt &
pid=$!
wid=$(find_window --pid "$pid" --name '^YOX$') || fail "no window; the program said: $(cat err.txt)"
eventually inside_work_area "$wid" || fail "at the start: $(leaves_work_area "$wid")"
normal=$(size_of "$wid")

for round in 1 2; do
  screen_size yox640
  eventually screen_is 640x480 || fail "the screen did not shrink: $(xdpyinfo | grep dimensions)"
  eventually work_area_is "0, 0, 640, 480" ||
    fail "openbox did not take the smaller screen: $(xprop -root _NET_WORKAREA)"
  eventually smaller_than "$wid" "$normal" ||
    fail "round $round: the window is still $(size_of "$wid") on a 640x480 screen"
  eventually inside_work_area "$wid" ||
    fail "round $round, on the smaller screen: $(leaves_work_area "$wid")"
  ((round == 2)) && break
  screen_size 1280x800
  eventually work_area_is "0, 0, 1280, 800" ||
    fail "openbox did not take the larger screen: $(xprop -root _NET_WORKAREA)"
  eventually size_is "$wid" "$normal" ||
    fail "the window is $(size_of "$wid") after the screen grew back, not $normal again"
  eventually inside_work_area "$wid" || fail "on the larger screen again: $(leaves_work_area "$wid")"
done

# A window that is minimized or maximized while the screen changes is the window manager's; it
# fits the screen as it is when it comes back to its normal state: its normal size where the
# screen has grown meanwhile, smaller where it has shrunk.
minimized() { grep -q 'window state: Iconic' <<<"$(xprop -id "$wid" WM_STATE)"; }
maximized() { grep -q MAXIMIZED <<<"$(xprop -id "$wid" _NET_WM_STATE)"; }
away() { # minimize|maximize
  if [ "$1" = minimize ]; then
    xdotool windowminimize --sync "$wid"
    eventually minimized || fail "the window was not minimized"
  else
    wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
    eventually maximized || fail "the window was not maximized"
  fi
}
back() { # minimize|maximize
  if [ "$1" = minimize ]; then
    wmctrl -i -a "$wid"
    eventually not minimized || fail "the window was not restored from the minimized state"
  else
    wmctrl -i -r "$wid" -b remove,maximized_vert,maximized_horz
    eventually not maximized || fail "the window was not restored from the maximized state"
  fi
}
# The screen in MODE (1280x800 or yox640) and the work area with it; then, unless the window is
# away ($2), it is fitted: its normal size on the large screen, smaller on the small one.
area_of() { if [ "$1" = yox640 ]; then echo "0, 0, 640, 480"; else echo "0, 0, 1280, 800"; fi; }
fitted_to() {
  if [ "$1" = yox640 ]; then smaller_than "$wid" "$normal"; else size_is "$wid" "$normal"; fi
}
on_screen() { # MODE [away]
  screen_size "$1"
  eventually work_area_is "$(area_of "$1")" || fail "openbox did not take the $1 screen"
  [ -n "${2:-}" ] && return
  eventually fitted_to "$1" || fail "the window is $(size_of "$wid") on the $1 screen"
  eventually inside_work_area "$wid" || fail "on the $1 screen: $(leaves_work_area "$wid")"
}
for how in "minimize 1280x800" "minimize yox640" "maximize 1280x800" "maximize yox640"; do
  read -r state mode <<<"$how"
  if [ "$mode" = yox640 ]; then from=1280x800; else from=yox640; fi
  # Fitted to the other screen first, the window in its normal state.
  on_screen "$mode" && on_screen "$from"
  away "$state"
  on_screen "$mode" away
  back "$state"
  eventually fitted_to "$mode" ||
    fail "$state, then $mode: the window is $(size_of "$wid") after the restore"
  eventually inside_work_area "$wid" ||
    fail "$state, then $mode, after the restore: $(leaves_work_area "$wid")"
done

# Exit, the control farthest right, is where the shrunk layout puts it and takes a click: the
# program ends by itself. Its centre in dialog units (511, 312) of the 543 x 340 dialog.
IFS=x read -r w h <<<"$(size_of "$wid")"
xdotool windowactivate --sync "$wid"
xdotool mousemove --window "$wid" $((511 * w / 543)) $((312 * h / 340)) click 1
timeout 20 tail --pid="$pid" -f /dev/null || fail "a click on Exit in the shrunk window did nothing"
wait "$pid" || fail "exit status $? after Exit"
echo "the window fits the screen as it shrinks and grows"
