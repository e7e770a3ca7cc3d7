#!/usr/bin/env bash
# A whole session of yox.exe under Wine on a private X server with a window manager, driven by
# real X input (clicks on the controls, Tab, arrows, mnemonics, the close box). After each step
# the log's bytes must equal those the Linux build writes for the same step; with no Linux
# build at hand, the bytes the steps must give.
# Usage: wine_session.sh YOX-EXE [LINUX-YOX] [SCREENSHOT]   (run under xvfb_run.sh)
set -euo pipefail
exe=$(realpath "$1")
linux=${2:+$(realpath "$2")}
shot=${3:+$(realpath -m "$3")}
for tool in xdotool wmctrl openbox import identify; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
# The waits for a condition (eventually, painted, repainted); this session sets up the rest
# itself.
source "$(dirname "${BASH_SOURCE[0]}")/../sessions/lib/session_common.sh"
WINE="$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)"
WINESERVER="$(command -v /usr/lib/wine/wineserver || command -v wineserver)"

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Started once openbox's event loop runs (see session_wm): a window mapped before may never be
# framed.
openbox --sm-disable --startup "touch $work/wm-listens" >/dev/null 2>&1 &
pids+=($!)
eventually test -e "$work/wm-listens" || true
"$WINE" wineboot -i >/dev/null 2>&1

record() { printf 'Former State: %s\r\nEvent: %s\r\nNew State: %s\r\n\r\n' "$1" "$2" "$3"; }
# What the log holds after each step.
mkdir "$work/expected"
{
  record "" "Simulation launched" "Null" >"$work/expected/0"
  { cat "$work/expected/0"; record "Null" "Add DSA Local" "Adding Local"; } >"$work/expected/1"
  { cat "$work/expected/1"; record "Adding Local" "Succeeded" "Nominal"; } >"$work/expected/2"
  cp "$work/expected/2" "$work/expected/3"
  record "Null" "Restart" "Null" >"$work/expected/4"
  { cat "$work/expected/4"; record "Null" "State forced" "Nominal"; } >"$work/expected/5"
  cp "$work/expected/5" "$work/expected/6"
}
steps=("launch" "click Add DSA Local" "click Succeeded" "Alt+S, Alt+N, Alt+Q"
       "Alt+R" "Shift+Tab to the list, Up" "close box")

wid=""
# Clicks the centre of a control given in dialog units (x y w h), scaled by the window's size.
click() {
  local geo width height
  geo=$(xdotool getwindowgeometry --shell "$wid")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geo")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geo")
  xdotool mousemove --window "$wid" $((($1 + $3 / 2) * width / 543)) $((($2 + $4 / 2) * height / 340)) \
    click 1
}
# A key that the window is seen to act on (it repaints) before the next one.
key() {
  eventually painted "$wid" && picture "$wid" "$work/before.ppm"
  xdotool key --clearmodifiers "$@"
  eventually repainted "$wid" "$work/before.ppm" || echo "$* changed nothing in the window"
}
step() {
  case $1 in
  1) click 181 58 50 14 ;;
  2) click 362 58 50 14 ;;
  3) key alt+s; key alt+n; key alt+q ;;
  4) key alt+r ;;
  5) key shift+Tab; key Up ;; # back from Restart, which its mnemonic focused: the list, then its row above Null
  6) wmctrl -c YOX ;;
  esac
}

# Runs the steps with one build in a fresh directory; writes the log after each step.
run() {
  local name=$1
  shift
  mkdir "$work/$name"
  cd "$work/$name"
  "$@" >out.txt 2>&1 &
  local pid=$!
  pids+=("$pid")
  wid=$(find_window 60 --name '^YOX$') || true
  [ -n "$wid" ] || { echo "$name: no YOX window appeared"; cat out.txt; exit 1; }
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  eventually painted "$wid" || echo "$name: the window never showed its dialog"
  eventually cmp -s YOXLog.txt "$work/expected/0" || true
  if [ "$name" = windows ] && [ -n "$shot" ]; then
    import -frame -window "$wid" "$shot" 2>/dev/null || import -window "$wid" "$shot"
  fi
  cp YOXLog.txt log0
  for i in 1 2 3 4 5 6; do
    step "$i"
    # A loaded machine may take a while to deliver the input: wait for the step's bytes.
    eventually cmp -s YOXLog.txt "$work/expected/$i" || true
    cp YOXLog.txt "log$i"
  done
  timeout 20 tail --pid="$pid" -f /dev/null || { echo "$name: the program did not end"; exit 1; }
  cd "$work"
}

run windows "$WINE" "$exe"
status=0
for i in 0 1 2 3 4 5 6; do
  if ! cmp -s "$work/windows/log$i" "$work/expected/$i"; then
    echo "after '${steps[$i]}' the Windows build's log is:"; od -c "$work/windows/log$i" | tail -8
    status=1
  fi
done
if [ -n "$linux" ] && [ -x "$linux" ]; then
  run linux "$linux"
  for i in 0 1 2 3 4 5 6; do
    cmp -s "$work/windows/log$i" "$work/linux/log$i" || {
      echo "after '${steps[$i]}' the two builds' logs differ; the Linux build's:"
      od -c "$work/linux/log$i" | tail -8; status=1; }
  done
fi
[ "$status" -eq 0 ] && echo "session ok${linux:+, the same bytes as the Linux build}"
exit "$status"
