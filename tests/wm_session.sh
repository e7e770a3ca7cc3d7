#!/usr/bin/env bash
# The window under a real window manager: Maximize from the title bar's button, a double-click
# on the title and the manager's own menu, Restore back to the same place and size, a normal
# size that stays fixed, and an About box that offers only its close box.
# Usage: wm_session.sh YOX-BINARY WINDOW-MANAGER   (openbox or icewm; run under xvfb-run)
set -euo pipefail
yox=$1
wm=$2
source "$(dirname "${BASH_SOURCE[0]}")/session_common.sh"
session_needs xdotool wmctrl xprop xwininfo "$wm"

# Where each manager's default theme puts its Maximize button, from the client area's top
# right corner, and the keys of Maximize and Restore in its window menu (Alt+Space). Openbox
# keeps Iconify for every window whatever its hints say, the About box's too.
case $wm in
  openbox) button_dx=27 button_dy=10 menu_maximize=x menu_restore=e about_refuses="MAXIMIZE_VERT MAXIMIZE_HORZ"
           start=(openbox --sm-disable) ;;
  icewm)   button_dx=39 button_dy=9 menu_maximize=x menu_restore=r about_refuses="MINIMIZE MAXIMIZE_VERT MAXIMIZE_HORZ"
           start=(icewm) ;;
  *) echo "unknown window manager $wm"; exit 2 ;;
esac

session_start
failures=0
fail() { echo "FAIL ($wm): $*"; failures=$((failures + 1)); }

"${start[@]}" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

"$yox" >stdout.txt 2>stderr.txt &
yox_pid=$!
pids+=("$yox_pid")
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^YOX$' | head -n 1) || true
[ -n "$wid" ] || { echo "no YOX window appeared"; cat stderr.txt; exit 1; }
sleep 0.5

geometry() { # x y width height of a window's client area
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
maximized() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
eventually() { for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done; return 1; }
not() { ! "$@"; }
allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }

allowed "$wid" | grep -q _NET_WM_ACTION_MAXIMIZE_VERT || fail "Maximize is not offered: $(allowed "$wid")"
read -r x y w h < <(geometry "$wid")
normal="$x $y $w $h"

click_button() {
  local gx gy gw gh
  read -r gx gy gw gh < <(geometry "$wid")
  xdotool mousemove $((gx + gw - button_dx)) $((gy - button_dy)) click 1
}
double_click_title() {
  local gx gy gw gh
  read -r gx gy gw gh < <(geometry "$wid")
  xdotool mousemove $((gx + gw / 2)) $((gy - button_dy)) click --repeat 2 --delay 100 1
}
menu() {
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  xdotool key --clearmodifiers alt+space
  sleep 0.4
  xdotool key "$1"
}

for way in button double-click menu; do
  case $way in
    button) click_button ;;
    double-click) double_click_title ;;
    menu) menu "$menu_maximize" ;;
  esac
  if ! eventually maximized; then
    fail "$way did not maximize"
    continue
  fi
  read -r mx my mw mh < <(geometry "$wid")
  [ "$mw" -gt "$w" ] && [ "$mh" -gt "$h" ] || fail "$way: maximized at ${mw}x$mh, not larger"
  sleep 0.3
  case $way in
    button) click_button ;;
    double-click) double_click_title ;;
    menu) menu "$menu_restore" ;;
  esac
  eventually not maximized || { fail "$way did not restore"; continue; }
  sleep 0.3
  [ "$(geometry "$wid")" = "$normal" ] || fail "$way: restored to $(geometry "$wid"), not $normal"
done

# The normal size is fixed, whatever asks for another one.
xdotool windowsize "$wid" $((w + 100)) $((h + 50))
sleep 0.5
[ "$(geometry "$wid" | cut -d' ' -f3-)" = "$w $h" ] || fail "resized to $(geometry "$wid")"

# The About box, from the window's own menu (a right click on its background).
xdotool mousemove $((x + 5)) $((y + 5)) click 3
sleep 0.3
xdotool key a
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About YOX$' | head -n 1) || true
if [ -z "$about" ]; then
  fail "no About box"
else
  sleep 0.3
  actions=$(allowed "$about")
  for offered in $about_refuses; do
    if grep -q "_NET_WM_ACTION_$offered\b" <<<"$actions"; then fail "the About box offers $offered"; fi
  done
  grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "the About box offers no close box"
  wmctrl -c "About YOX"
  eventually not xdotool search --onlyvisible --name '^About YOX$' >/dev/null ||
    fail "the About box did not close"
fi

wmctrl -c YOX
timeout 20 tail --pid="$yox_pid" -f /dev/null || { echo "the program did not end"; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "window manager session ok ($wm)"
