#!/usr/bin/env bash
# Without any display, or with a toolkit setting under which the window could never show, the
# program says so in one line and ends before it opens the log, instead of a toolkit trace or a
# process that never shows a window. The offscreen platform stays a valid start.
set -uo pipefail
yox=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Each case: the environment to start with, and a word the one line must hold.
cases=(
  "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM|display"
  "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97|display"
  "DISPLAY=:97 QT_QPA_PLATFORM=bogus|QT_QPA_PLATFORM"
  "QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=0|QT_SCALE_FACTOR"
  "QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=-2|QT_SCALE_FACTOR"
  "QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=big|QT_SCALE_FACTOR"
  "QT_QPA_PLATFORM=offscreen QT_FONT_DPI=0|QT_FONT_DPI"
  "QT_QPA_PLATFORM=offscreen QT_FONT_DPI=ninety|QT_FONT_DPI"
)
for c in "${cases[@]}"; do
  IFS='|' read -r environment word <<<"$c"
  # shellcheck disable=SC2086
  timeout 20 env $environment "$yox" 2>err.txt
  status=$?
  lines=$(wc -l <err.txt)
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ "$lines" -ne 1 ] || ! grep -q "$word" err.txt; then
    echo "$environment: status $status, stderr:"; cat err.txt; exit 1
  fi
  [ ! -e YOXLog.txt ] || { echo "$environment: a log was written without a window"; exit 1; }
  echo "ok: $environment: $(cat err.txt)"
done

# Offscreen, with settings that are fine, the program starts and writes its launch record.
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.5 QT_FONT_DPI=96 "$yox" 2>err.txt &
pid=$!
for _ in $(seq 100); do [ -s YOXLog.txt ] && break; sleep 0.1; done
kill "$pid"
wait "$pid" 2>/dev/null
grep -q "Simulation launched" YOXLog.txt || { echo "no launch offscreen:"; cat err.txt; exit 1; }
echo "ok: offscreen starts"
