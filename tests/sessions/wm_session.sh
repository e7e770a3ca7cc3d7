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
source "$(dirname "${BASH_SOURCE[0]}")/lib/session_common.sh"

# Each manager: the ways it maximizes and restores; for the button, where its default theme puts
# Maximize (x and y from the client area's top right corner); for the menu, the keys of Maximize
# and Restore in its window menu (Alt+Space); for keys, its key that toggles Maximize; what the
# About box must not be offered (openbox keeps Iconify for every window whatever its hints say,
# the About box's too, and KWin offers Minimize for a dialog); and whether it maps a frame where
# the window asked to be (mutter and KWin place a dialog and size its frame after mapping it).
managers="
# manager ways                            button menu toggle      About box refuses                    in place
openbox   button,double-click,menu,request 27,10  x,e  -           MAXIMIZE_VERT,MAXIMIZE_HORZ          yes
icewm     button,double-click,menu,request 39,9   x,r  -           MINIMIZE,MAXIMIZE_VERT,MAXIMIZE_HORZ yes
mutter    keys,double-click,request        -      -    alt+F10     MINIMIZE,MAXIMIZE_VERT,MAXIMIZE_HORZ no
kwin      keys,double-click,request        -      -    super+Prior MAXIMIZE_VERT,MAXIMIZE_HORZ          no
"
read -r _ ways button menu toggle_key about_refuses maps_frames_in_place < <(grep "^$wm " <<<"$managers") ||
  { echo "unknown window manager $wm"; exit 2; }
ways=${ways//,/ } about_refuses=${about_refuses//,/ }
IFS=, read -r button_dx button_dy <<<"$button"
IFS=, read -r menu_maximize menu_restore <<<"$menu"
session_needs xdotool wmctrl xprop xwininfo xev stdbuf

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
  local before
  before=$(toplevels)
  xdotool key --clearmodifiers alt+space
  eventually new_toplevel "$before" && xdotool key "$1"
}
manager_key() { xdotool key --clearmodifiers "$toggle_key"; }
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
# Before each action the window is active and the manager has handled every request sent
# before. The first key the session sends makes the X server tell every client that the keyboard
# has changed (its keys come from another device now), and mutter then takes its key bindings
# anew, dropping a key that comes meanwhile: a Shift, which nothing acts on, goes first.
keyboard_known=
ready() {
  [ -n "$keyboard_known" ] || { xdotool key shift && keyboard_known=yes; }
  xdotool windowactivate --sync "$wid" 2>/dev/null && eventually active && caught_up
}

# Maximize and Restore by one way, back to the normal place and size; $2 says when.
maximize_and_restore() {
  local way=$1 when=${2:+ $2} mx my mw mh
  ready || fail "$way$when: the window was not active before the maximize"
  act "$way" maximize
  if ! eventually maximized; then
    fail "$way$when did not maximize: $(xprop -id "$wid" _NET_WM_STATE WM_STATE _NET_WM_ALLOWED_ACTIONS _MOTIF_WM_HINTS | tr "\n" " ")"
    return
  fi
  read -r mx my mw mh < <(geometry "$wid")
  [ "$mw" -gt "$w" ] && [ "$mh" -gt "$h" ] || fail "$way$when: maximized at ${mw}x$mh, not larger"
  ready || fail "$way$when: the window was not active before the restore"
  act "$way" restore
  eventually not maximized || { fail "$way$when did not restore"; return; }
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

# The About box, from the window's own menu (a right click on its background), shown where it
# stays: the X server's record of the top-level windows (their frames) says where its frame was
# when it was first shown.
stdbuf -oL xev -root -event substructure >xev.txt &
frame_window() { # the top-level window, the manager's frame, that holds window $1
  local w=$1 parent
  while parent=$(xwininfo -tree -id "$w" | grep 'Parent window id:') && [[ $parent != *"(the root window)"* ]]; do
    w=$(grep -o '0x[0-9a-f]*' <<<"$parent")
  done
  echo "$w"
}
frame_geometries() { # FRAME: its geometry (x y width height) at each change, "shown" at its mapping
  awk -v RS= -v id="$1" '{ gsub(/\n/, " ") }
    $1 == "MapNotify" && index($0, "window " id ",") { print "shown" }
    ($1 == "CreateNotify" || $1 == "ConfigureNotify") && match($0, "window " id ", [(]-?[0-9]+,-?[0-9]+[)], width [0-9]+, height [0-9]+") {
      g = substr($0, RSTART + length(id) + 9, RLENGTH - length(id) - 9); gsub(/[^-0-9]+/, " ", g); print g }' xev.txt
}
first_shown() { frame_geometries "$1" | grep -B1 -m1 '^shown$' | head -n 1; }
now_at() { frame_geometries "$1" | grep -v '^shown$' | tail -n 1; }
shown_where_it_stays() { [ "$(first_shown "$1")" = "$(now_at "$1")" ]; }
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
  if [ "$maps_frames_in_place" = yes ]; then
    frame=$(frame_window "$about")
    eventually shown_where_it_stays "$frame" ||
      fail "the About box's frame was first shown at $(first_shown "$frame"), then moved to $(now_at "$frame")"
  fi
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
