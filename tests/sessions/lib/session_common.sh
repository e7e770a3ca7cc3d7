# What the sessions on a real X server share; sourced by each, after its `set` line.
#   normal_size            the window's normal size, WIDTHxHEIGHT
#   session_needs TOOL...  ends the session as skipped (77) when one of them is missing, as
#                          failed in CI; session_missing WHAT says so of anything else
#   session_start          a working directory of its own, removed at exit with everything in
#                          it, a private runtime directory, and the X server as the program's
#                          platform whatever the calling shell says (CI shells often export
#                          QT_QPA_PLATFORM=offscreen; the suite runs the sessions in one)
#   session_wm WM          starts a window manager (openbox, icewm, mutter or kwin) and waits
#                          until it manages the screen; mutter and kwin on a D-Bus session of
#                          their own (session_bus)
#   session_bus            a private D-Bus session for the rest of the session; at exit the
#                          services it started on demand end with it
#   session_compositor_needs mutter|kwin   session_needs for a Wayland session under that
#                          compositor, the toolkit's Wayland platform and the accessibility bus
#   session_compositor mutter|kwin WxH [xwayland]   the compositor, headless, with an output
#                          of that size, on a D-Bus session of its own (session_bus), and the
#                          Wayland session as the program's platform from then on; with
#                          xwayland, as in a desktop's session, also the X server that the
#                          compositor runs for X clients, as DISPLAY
#   at exit, every process of the session's ends, however it was started (session_cleanup)
# A check reads the whole of its command's output (grep -q PATTERN <<<"$(COMMAND)"): under
# pipefail, `COMMAND | grep -q` fails when grep leaves at its first match while COMMAND is still
# writing, which then dies of SIGPIPE.
# And the waits, each for a condition, never for a time:
#   eventually CMD...      runs CMD until it succeeds, for up to ten seconds; false when it never
#                          does (not CMD... is its negation)
#   find_window [SECS] ARG...  the first shown window that `xdotool search ARG...` finds, waited
#                          for up to SECS seconds (twenty when not given); false when none shows
#   toplevels              the top-level windows shown now, one a line
#   new_toplevel LIST      true when a top-level window is shown that LIST (from toplevels) lacks:
#                          a menu or a box has opened
#   inside_work_area WID   true when the window, frame included, lies inside the work area that
#                          the window manager publishes; leaves_work_area WID says where not;
#                          work_area_is "X, Y, W, H" true when that is the work area
#   painted WID            true when the window shows more than one colour, the same twice over
#   repainted WID FILE     true when the window's picture differs from FILE (from picture)
#   picture WID FILE       the window's picture, as plain pixels

# The window's normal size, where the screen holds it: template 102's 543 x 340 dialog units at
# 96 DPI.
normal_size=815x553

eventually() {
  local _
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
not() { ! "$@"; }

# xdotool's own --sync gives up for good when a window it walks past is destroyed meanwhile
# (BadWindow: a closing menu), so the search is asked again.
find_window() {
  local seconds=20 _ wid
  [[ "$1" =~ ^[0-9]+$ ]] && { seconds=$1; shift; }
  for _ in $(seq $((seconds * 10))); do
    wid=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}
toplevels() { xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | sort; }
new_toplevel() { [ -n "$(comm -13 <(echo "$1") <(toplevels))" ]; }

# The work area that the window manager publishes (x y width height), or the whole screen where
# it publishes none (KWin without panels).
work_area() {
  local area
  area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ,)
  if [[ "$area" =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+ ]]; then
    echo "${BASH_REMATCH[0]}"
  else
    xwininfo -root | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print 0, 0, w, h}'
  fi
}

# The window's client area (x y width height) and, where the manager has set them, its frame's
# extents (left right top bottom).
client_and_extents() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  echo "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {print x, y, w, h}') $extents"
}

# Where the window's frame leaves the work area: a line that says so, else nothing.
leaves_work_area() {
  local x y w h left right top bottom ax ay aw ah
  read -r x y w h left right top bottom < <(client_and_extents "$1")
  read -r ax ay aw ah < <(work_area)
  if [ -z "$bottom" ]; then
    echo "the window has no frame"
  elif ((x - left < ax || y - top < ay || x + w + right > ax + aw || y + h + bottom > ay + ah)); then
    echo "the window at ($x, $y), ${w}x$h with frame ${left:-?} ${right:-?} ${top:-?} ${bottom:-?}, leaves the work area ${aw}x$ah at ($ax, $ay)"
  fi
}
inside_work_area() { [ -z "$(leaves_work_area "$1")" ]; }
# The window's frame on the screen (x y width height), or nothing while it has none: a manager
# may set empty extents before it frames the window.
frame_of() {
  local x y w h left right top bottom
  read -r x y w h left right top bottom < <(client_and_extents "$1")
  [ -n "$bottom" ] && ((left + right + top + bottom > 0)) || return 0
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}
# Where the window's frame stands off the centre of the work area, or of another window's frame
# (by more than the pixel that an odd difference leaves), or that it has no frame yet: a line
# that says so, else nothing.
off_centre() {
  local fx fy fw fh ax ay aw ah dx dy over=${2:+"the frame of $2"}
  read -r fx fy fw fh < <(frame_of "$1")
  [ -n "$fh" ] || { echo "window $1 has no frame"; return; }
  if [ -n "${2:-}" ]; then
    read -r ax ay aw ah < <(frame_of "$2")
    [ -n "$ah" ] || { echo "window $2 has no frame"; return; }
  else
    read -r ax ay aw ah < <(work_area)
  fi
  dx=$(((fx - ax) - (ax + aw - (fx + fw))))
  dy=$(((fy - ay) - (ay + ah - (fy + fh))))
  if ((dx < -1 || dx > 1 || dy < -1 || dy > 1)); then
    echo "the frame of window $1, ${fw}x$fh at ($fx, $fy), is off the centre of ${over:-the work area} (${aw}x$ah at ($ax, $ay)) by ($dx, $dy)"
  fi
}
centred() { [ -z "$(off_centre "$@")" ]; }
work_area_is() { grep -q "= $1\(,\|\$\)" <<<"$(xprop -root _NET_WORKAREA)"; }
picture() { import -window "$1" "ppm:$2"; }
painted() {
  picture "$1" "$work/painted-1.ppm" && picture "$1" "$work/painted-2.ppm" &&
    cmp -s "$work/painted-1.ppm" "$work/painted-2.ppm" &&
    [ "$(identify -format %k "$work/painted-1.ppm")" -gt 1 ]
}
repainted() { picture "$1" "$work/repainted.ppm" && ! cmp -s "$work/repainted.ppm" "$2"; }

# CI installs everything the sessions need: there a missing part is a failure, not a skip.
session_missing() {
  [ "${CI:-}" = true ] && { echo "FAIL: $1 is missing"; exit 1; }
  echo "skipped: $1 is missing"
  exit 77
}

session_needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || session_missing "$tool"
  done
}

# At exit, every process of this session's ends: those it started, and whatever they started
# in turn, however far from it (a bus's services are reparented to init, and a service may be
# started on demand while the others are ending), before the working directory goes, since a
# manager or a service still ending writes its last files there.
session_cleanup() {
  local p round
  local -a ended
  for round in 1 2 3; do
    ended=($(session_processes))
    ((${#ended[@]})) || break
    # A process may end between the look and the kill: that is no failure of the session's.
    for p in "${ended[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${ended[@]}"; do eventually not ours "$p" || kill -9 "$p" 2>/dev/null || true; done
  done
  rm -rf "$work"
}
# A process of this session's that has not ended. The number of one that has ended may since
# have gone to a process of a session beside this one (the numbers wrap round soon on a busy
# machine): a process is this session's by the runtime directory in its environment, which
# every process started here inherits, the bus's services too.
ours() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]] &&
    grep -qzxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" "/proc/$1/environ" 2>/dev/null
}
# This session's processes, the shell that asks aside.
session_processes() {
  local file p
  for file in $(grep -lzxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" /proc/[0-9]*/environ 2>/dev/null); do
    p=${file#/proc/}
    p=${p%/environ}
    ((p != $$ && p != BASHPID)) && ours "$p" && echo "$p"
  done
}

session_bus() {
  session_needs dbus-daemon
  local address
  address=$(dbus-daemon --session --fork --print-address=1)
  export DBUS_SESSION_BUS_ADDRESS=$address
}

session_start() {
  work=$(mktemp -d)
  trap session_cleanup EXIT
  cd "$work"
  export XDG_RUNTIME_DIR="$work/runtime"
  export QT_QPA_PLATFORM=xcb
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
}

icewm_taskbar_placed() {
  local x y w h
  wmctrl -m >/dev/null 2>&1 || return 1
  read -r x y w h < <(work_area)
  ((h < $(xwininfo -root | awk '/Height:/ {print $NF}')))
}
session_wm() {
  local -a start ready=(wmctrl -m)
  case $1 in
    # openbox names itself the manager before its event loop runs, and the events it takes in
    # meanwhile can stay in a queue of its own, unhandled, until the next one comes: a window
    # mapped then is never framed or shown. The command it starts once the loop is about to run
    # tells when a program may be started.
    openbox)
      start=(openbox --sm-disable --startup "touch $work/wm-listens")
      ready=(test -e "$work/wm-listens")
      ;;
    # icewm names itself the manager before its taskbar has reserved its place: the work area
    # that a window is centred on comes a moment later.
    icewm)
      start=(icewm)
      ready=(icewm_taskbar_placed)
      ;;
    mutter) start=(mutter --x11 --replace) ;;
    kwin) start=(kwin_x11 --replace) ;;
    *) echo "unknown window manager $1"; exit 2 ;;
  esac
  session_needs wmctrl "${start[0]}"
  case $1 in mutter | kwin) session_bus ;; esac
  # The desktop's settings and caches of this session's own, in its working directory.
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
  "${start[@]}" >"$work/wm.txt" 2>&1 &
  eventually "${ready[@]}" >/dev/null 2>&1 && return 0
  echo "$1 did not start:"
  cat "$work/wm.txt"
  exit 1
}

session_compositor_needs() {
  case $1 in
    mutter) session_needs mutter dbus-daemon ;;
    kwin)
      session_needs kwin_wayland dbus-daemon
      [ -f /usr/share/plasma-wayland-protocols/fake-input.xml ] ||
        session_missing "plasma-wayland-protocols (KWin's fake-input protocol)"
      ;;
    *) echo "unknown compositor $1"; exit 2 ;;
  esac
  [ -x /usr/libexec/at-spi-bus-launcher ] || session_missing at-spi2-core
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    session_missing "qt6-wayland (the toolkit's Wayland platform)"
}

session_compositor() {
  local compositor=$1 output=$2 loader x11=--no-x11
  local -a kwin kwin_x11=()
  if [ "${3:-}" = xwayland ]; then
    x11=
    # KWin tells the X server's display only to the programs it starts.
    kwin_x11=(--xwayland "sh -c 'echo \$DISPLAY \$XAUTHORITY >$work/x11.txt'")
  fi
  session_bus
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
  unset DISPLAY
  # A display name of this session's own, in its own runtime directory.
  local socket=yox-wayland-$$
  # No key repeat: a Wayland client repeats a key itself, by its own clock, until the release
  # comes, and a loaded machine can hold back a tap's release past the repeat delay (one Tab
  # sent, two taken). The settings are the session's own, in its configuration directory.
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
  printf '[org/gnome/desktop/peripherals/keyboard]\nrepeat=false\n' \
    >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
  printf '[Keyboard]\nKeyRepeat=nothing\n' >"$XDG_CONFIG_HOME/kcminputrc"
  case $compositor in
    mutter)
      GSETTINGS_BACKEND=keyfile mutter --headless --wayland $x11 --virtual-monitor "$output" \
        --wayland-display "$socket" >"$work/compositor.txt" 2>&1 &
      ;;
    kwin)
      # Debian's kwin_wayland carries a file capability (to raise its own limits); where this
      # process may not pass it on (a container's bounding set lacks it), the kernel refuses to
      # run it, and the dynamic loader runs the same program without it. KWin's own platform
      # plugin then has to be told that the program is KWin, its path being the loader's.
      kwin=(kwin_wayland)
      if ! kwin_wayland --version >/dev/null 2>&1; then
        loader=$(readelf -l "$(command -v kwin_wayland)" | sed -n 's/.*program interpreter: \(.*\)]/\1/p')
        kwin=(env KWIN_FORCE_OWN_QPA=1 "$loader" "$(command -v kwin_wayland)")
      fi
      # Its permission checks off: the fake-input protocol is for the clients KWin trusts.
      KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "${kwin[@]}" --virtual --width "${output%x*}" \
        --height "${output#*x}" --socket "$socket" --no-lockscreen --no-kactivities \
        "${kwin_x11[@]}" >"$work/compositor.txt" 2>&1 &
      ;;
    *) echo "unknown compositor $compositor"; exit 2 ;;
  esac
  eventually test -S "$XDG_RUNTIME_DIR/$socket" ||
    { echo "$compositor did not start:"; cat "$work/compositor.txt"; exit 1; }
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
  # Sanitized, the toolkit's Wayland plugins are unloaded before the leak check, and the fast
  # unwinder loses the way through them: their allocations would look like the program's.
  if [ -n "${YOX_SANITIZED:-}" ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0"
  fi
  if [ -n "$x11" ]; then
    return 0
  elif [ "$compositor" = kwin ]; then
    eventually test -s "$work/x11.txt" ||
      { echo "$compositor started no X server:"; cat "$work/compositor.txt"; exit 1; }
    local auth
    read -r DISPLAY auth <"$work/x11.txt"
    export DISPLAY
    [ -z "$auth" ] || export XAUTHORITY=$auth
  else
    # Mutter says which display it took, and keeps the X server's key in its runtime directory.
    eventually grep -qs "Using public X11 display" "$work/compositor.txt" ||
      { echo "$compositor started no X server:"; cat "$work/compositor.txt"; exit 1; }
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$work/compositor.txt")
    XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n 1)
    export DISPLAY XAUTHORITY
  fi
}
