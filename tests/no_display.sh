#!/usr/bin/env bash
# Without any display the program says so in one line and ends, instead of a toolkit trace.
set -uo pipefail
yox=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for display in "" ":97"; do
  if [ -z "$display" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$yox" 2>err.txt
  else
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$yox" 2>err.txt
  fi
  status=$?
  lines=$(wc -l <err.txt)
  if [ "$status" -eq 0 ] || [ "$lines" -ne 1 ] || ! grep -q "display" err.txt; then
    echo "DISPLAY='$display': status $status, stderr:"; cat err.txt; exit 1
  fi
  [ ! -e YOXLog.txt ] || { echo "a log was written without a window"; exit 1; }
done
echo "ok: $(cat err.txt)"
