#!/usr/bin/env bash
# The window under a real window manager: a normal top-level window that the manager offers to
# minimize and maximize, Maximize by every way the manager has (its title bar's button, a
# double-click on the title, its own menu or keys, a client's request), Restore back to the
# same place and size, Maximize still there after a minimize and a restore, a normal size that
# stays fixed, a window centred with its frame, and an About box, transient for the window and
# centred over it, that offers only its close box.
# Usage: wm_session.sh YOX-BINARY WINDOW-MANAGER   (openbox, icewm, mutter or kwin; run under
# xvfb_run.sh)
set -euo pipefail
yox=$1
wm=$2
source "$(dirname "${BASH_SOURCE[0]}")/session_common.sh"

# How each manager starts, the ways it maximizes and restores, and what the About box must not
# be offered. For the button: where its default theme puts Maximize, from the client area's top
# right corner; for the menu: the keys of Maximize and Restore in its window menu (Alt+Space);
# for keys: the manager's key that toggles Maximize. Openbox keeps Iconify for every window
# whatever its hints say, the About box's too, and KWin offers Minimize for a dialog.
case $wm in
  openbox) ways="button double-click menu request"
           button_dx=27 button_dy=10 menu_maximize=x menu_restore=e
           about_refuses="MAXIMIZE_VERT MAXIMIZE_HORZ" ;;
  icewm)   ways="button double-click menu request"
           button_dx=39 button_dy=9 menu_maximize=x menu_restore=r
           about_refuses="MINIMIZE MAXIMIZE_VERT MAXIMIZE_HORZ" ;;
  mutter)  ways="keys double-click request" toggle_key=alt+F10
           about_refuses="MINIMIZE MAXIMIZE_VERT MAXIMIZE_HORZ" ;;
  kwin)    ways="keys double-click request" toggle_key=super+Prior
           about_refuses="MAXIMIZE_VERT MAXIMIZE_HORZ" ;;
  *) echo "unknown window manager $wm"; exit 2 ;;
esac
session_needs xdotool wmctrl xprop xwininfo

session_start
session_wm "$wm"
failures=0
fail() { echo "FAIL ($wm): $*"; failures=$((failures + 1)); }

"$yox" >stdout.txt 2>stderr.txt &
yox_pid=$!
wid=$(find_window --name '^YOX$') || true
[ -n "$wid" ] || { echo "no YOX window appeared"; cat stderr.txt; exit 1; }

geometry() { # x y width height of a window's client area
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
maximized() { grep -q _NET_WM_STATE_MAXIMIZED_VERT <<<"$(xprop -id "$wid" _NET_WM_STATE)"; }
allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
offers() { grep -q "_NET_WM_ACTION_$2\b" <<<"$(allowed "$1")"; }
active() { grep -qi "$(printf '0x%x' "$wid")\$" <<<"$(xprop -root _NET_ACTIVE_WINDOW)"; }
minimized() { grep -q 'window state: Iconic' <<<"$(xprop -id "$wid" WM_STATE)"; }
placed_at() { [ "$(geometry "$wid")" = "$1" ]; }
above() { grep -q _NET_WM_STATE_ABOVE <<<"$(xprop -id "$wid" _NET_WM_STATE)"; }
# Returns once the manager has handled every request sent to it before: it handles them in
# order, and this one, a state set and taken back, shows when it is done.
caught_up() {
  wmctrl -i -r "$wid" -b add,above && eventually above &&
    wmctrl -i -r "$wid" -b remove,above && eventually not above
}

# The main window: normal, not modal, and offered Minimize and Maximize (once the window has
# told a manager that needs it that Maximize goes with resizing).
grep -q '= _NET_WM_WINDOW_TYPE_NORMAL$' <<<"$(xprop -id "$wid" _NET_WM_WINDOW_TYPE)" ||
  fail "the window is $(xprop -id "$wid" _NET_WM_WINDOW_TYPE)"
if grep -q _NET_WM_STATE_MODAL <<<"$(xprop -id "$wid" _NET_WM_STATE)"; then fail "the window is modal"; fi
eventually offers "$wid" MAXIMIZE_VERT || fail "Maximize is not offered: $(allowed "$wid")"
offers "$wid" MINIMIZE || fail "Minimize is not offered: $(allowed "$wid")"
# Centred with its frame, once the manager has told the frame's size.
eventually centred "$wid" || fail "$(off_centre "$wid")"
read -r x y w h < <(geometry "$wid")
normal="$x $y $w $h"
hints=$(xprop -id "$wid" _MOTIF_WM_HINTS)

click_button() {
  local gx gy gw gh
  read -r gx gy gw gh < <(geometry "$wid")
  xdotool mousemove $((gx + gw - button_dx)) $((gy - button_dy)) click 1
}
double_click_title() {
  local gx gy gw gh left right top bottom
  read -r gx gy gw gh < <(geometry "$wid")
  read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xdotool mousemove $((gx + gw / 2)) $((gy - top / 2)) click --repeat 2 --delay 100 1
}
menu() {
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  local before
  before=$(toplevels)
  xdotool key --clearmodifiers alt+space
  # A menu that never opens gets no key; the caller sees nothing happen and tries again.
  eventually new_toplevel "$before" && xdotool key "$1"
}
manager_key() {
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  xdotool key --clearmodifiers "$toggle_key"
}
request() { wmctrl -i -r "$wid" -b "$1,maximized_vert,maximized_horz"; }

act() { # WAY maximize|restore
  case $1 in
    button) click_button ;;
    double-click) double_click_title ;;
    menu) if [ "$2" = maximize ]; then menu "$menu_maximize"; else menu "$menu_restore"; fi ;;
    keys) manager_key ;;
    request) if [ "$2" = maximize ]; then request add; else request remove; fi ;;
  esac
}
# until_done CONDITION... act WAY WHAT: acts until the condition holds, up to three times. A
# manager drops a click or a key while it is still busy with the window (mutter, just after
# it starts or has moved the window); one that never acts fails all three.
until_done() {
  local n=$(($# - 3)) try
  local -a condition=("${@:1:n}") action=("${@:n+1}")
  for try in 1 2 3; do
    "${action[@]}"
    for _ in $(seq 30); do "${condition[@]}" && return 0; sleep 0.1; done
  done
  return 1
}

# Maximize and Restore by one way, back to the normal place and size; $2 says when.
maximize_and_restore() {
  local way=$1 when=${2:+ $2} mx my mw mh
  if ! until_done maximized act "$way" maximize; then
    fail "$way$when did not maximize: $(xprop -id "$wid" _NET_WM_STATE WM_STATE _NET_WM_ALLOWED_ACTIONS _MOTIF_WM_HINTS | tr "\n" " ")"
    return
  fi
  read -r mx my mw mh < <(geometry "$wid")
  [ "$mw" -gt "$w" ] && [ "$mh" -gt "$h" ] || fail "$way$when: maximized at ${mw}x$mh, not larger"
  until_done not maximized act "$way" restore || { fail "$way$when did not restore"; return; }
  eventually placed_at "$normal" || fail "$way$when: restored to $(geometry "$wid"), not $normal"
}

for way in $ways; do maximize_and_restore "$way"; done

# Minimized and restored by the manager: back where it was, with what the manager offered.
xdotool windowminimize --sync "$wid"
eventually minimized || fail "the window was not minimized"
wmctrl -i -a "$wid"
eventually not minimized || fail "the window was not restored from the minimized state"
eventually active || fail "the restored window is not active"
eventually placed_at "$normal" || fail "restored from minimized to $(geometry "$wid"), not $normal"
[ "$(xprop -id "$wid" _MOTIF_WM_HINTS)" = "$hints" ] ||
  fail "the frame's functions changed at the restore: $hints, now $(xprop -id "$wid" _MOTIF_WM_HINTS)"
offers "$wid" MAXIMIZE_VERT || fail "Maximize is lost after a minimize: $(allowed "$wid")"
maximize_and_restore request "after a minimize"


# The normal size is fixed, whatever asks for another one.
xdotool windowsize "$wid" $((w + 100)) $((h + 50))
caught_up || fail "the manager did not set and clear the window's Above state"
eventually placed_at "$normal" || fail "resized to $(geometry "$wid")"

# The About box, from the window's own menu (a right click on its background).
before=$(toplevels)
xdotool mousemove $((x + 5)) $((y + 5)) click 3
eventually new_toplevel "$before" || fail "a right click opened no menu"
xdotool key a
about=$(find_window 10 --name '^About YOX$') || true
if [ -z "$about" ]; then
  fail "no About box"
else
  grep -qi "$(printf '0x%x' "$wid")\$" <<<"$(xprop -id "$about" WM_TRANSIENT_FOR)" ||
    fail "the About box is not transient for the window: $(xprop -id "$about" WM_TRANSIENT_FOR)"
  grep -q '= _NET_WM_WINDOW_TYPE_DIALOG\b' <<<"$(xprop -id "$about" _NET_WM_WINDOW_TYPE)" ||
    fail "the About box is $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
  eventually offers "$about" CLOSE || fail "the About box offers no close box"
  eventually centred "$about" "$wid" || fail "the About box: $(off_centre "$about" "$wid")"
  for offered in $about_refuses; do
    if offers "$about" "$offered"; then fail "the About box offers $offered"; fi
  done
  wmctrl -c "About YOX"
  eventually not xdotool search --onlyvisible --name '^About YOX$' >/dev/null ||
    fail "the About box did not close"
fi

wmctrl -c YOX
timeout 20 tail --pid="$yox_pid" -f /dev/null || { echo "the program did not end"; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "window manager session ok ($wm)"
