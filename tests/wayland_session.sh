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
source "$here/session_common.sh"
case $compositor in
  mutter) session_needs mutter dbus-daemon ;;
  kwin)
    session_needs kwin_wayland dbus-daemon
    [ -f /usr/share/plasma-wayland-protocols/fake-input.xml ] ||
      session_missing "plasma-wayland-protocols (KWin's fake-input protocol)"
    ;;
  *) echo "unknown compositor $compositor"; exit 2 ;;
esac
[ -x /usr/libexec/at-spi-bus-launcher ] || session_missing at-spi2-core
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  session_missing "qt6-wayland (the toolkit's Wayland platform)"
"$python" -c 'import pyatspi' 2>/dev/null || session_missing python3-pyatspi
session_start
session_bus
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset DISPLAY

# A display name of this session's own, in its own runtime directory.
socket=yox-wayland-$$
case $compositor in
  mutter)
    mutter --headless --wayland --no-x11 --virtual-monitor "$output" --wayland-display "$socket" \
      >compositor.txt 2>&1 &
    ;;
  kwin)
    # Debian's kwin_wayland carries a file capability (to raise its own limits); where this
    # process may not pass it on (a container's bounding set lacks it), the kernel refuses to run
    # it, and the dynamic loader runs the same program without it. KWin's own platform plugin
    # then has to be told that the program is KWin, its path being the loader's.
    kwin=(kwin_wayland)
    if ! kwin_wayland --version >/dev/null 2>&1; then
      loader=$(readelf -l "$(command -v kwin_wayland)" | sed -n 's/.*program interpreter: \(.*\)]/\1/p')
      kwin=(env KWIN_FORCE_OWN_QPA=1 "$loader" "$(command -v kwin_wayland)")
    fi
    # Its permission checks off: the fake-input protocol is for the clients KWin trusts.
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "${kwin[@]}" --virtual --width "${output%x*}" --height "${output#*x}" \
      --socket "$socket" --no-lockscreen --no-kactivities >compositor.txt 2>&1 &
    ;;
esac
pids+=($!)
eventually test -S "$XDG_RUNTIME_DIR/$socket" ||
  { echo "$compositor did not start:"; cat compositor.txt; exit 1; }

# Sanitized, the toolkit's Wayland plugins are unloaded before the leak check, and the fast
# unwinder loses the way through them: their allocations would look like the program's.
if [ -n "${YOX_SANITIZED:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0"
fi
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
WAYLAND_DEBUG=client "$yox" 2>protocol.txt &
yox_pid=$!
pids+=("$yox_pid")
status=0
entry=$(basename "$here/../packaging/"*.desktop .desktop)
"$python" "$client" "$(basename "$yox")" "$compositor" "$entry" "$output" || status=$?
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
