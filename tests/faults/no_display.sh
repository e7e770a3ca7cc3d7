#!/usr/bin/env bash
# Without any display, with a platform that shows no window, with settings under which the
# window could not be used, or with too few descriptors, the program says so in one line that
# names the cause and ends with a non-zero status (not by a signal: no core) before it opens the
# log, instead of a toolkit trace or a process that never shows a window. The offscreen platform
# stays a valid start.
set -uo pipefail
yox=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
ulimit -c unlimited
echo '{ "device": "/nonexistent/card0" }' >kms.json # a machine without a graphics device
# Each case: the descriptors the program may open ("-" for no limit), the environment to start
# with, a word the one line must hold, and one it must not ("-" for none).
cases=(
  "-|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM|display|-"
  "-|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97|:97|set DISPLAY"
  "-|DISPLAY=:97 QT_QPA_PLATFORM=bogus|QT_QPA_PLATFORM|-"
  "-|QT_QPA_PLATFORM=eglfs QT_QPA_EGLFS_INTEGRATION=eglfs_kms QT_QPA_EGLFS_KMS_CONFIG=$work/kms.json|DRM device|set DISPLAY"
  "-|QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0|screen|-"
  "-|QT_QPA_PLATFORM=minimal|minimal|-"
  "-|QT_QPA_PLATFORM=vkkhrdisplay|vkkhrdisplay|-"
  "-|QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=0|QT_SCALE_FACTOR|-"
  "-|QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=-2|QT_SCALE_FACTOR|-"
  "-|QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=big|QT_SCALE_FACTOR|-"
  "-|QT_QPA_PLATFORM=offscreen QT_FONT_DPI=0|QT_FONT_DPI|-"
  "-|QT_QPA_PLATFORM=offscreen QT_FONT_DPI=ninety|QT_FONT_DPI|-"
  # Values of the right sign whose window would be too small to read or larger than the screen.
  "-|QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=0.0001|text|-"
  "-|QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=0.01|text|-"
  "-|QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1e300|work area|-"
  "-|QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1000|work area|-"
  "-|QT_QPA_PLATFORM=offscreen QT_SCREEN_SCALE_FACTORS=0.0001|QT_SCREEN_SCALE_FACTORS|-"
  "-|QT_QPA_PLATFORM=offscreen QT_FONT_DPI=1|QT_FONT_DPI|-"
  "4|QT_QPA_PLATFORM=offscreen|ulimit|QT_QPA_PLATFORM"
  "5|QT_QPA_PLATFORM=offscreen|ulimit|-"
  "6|QT_QPA_PLATFORM=offscreen|ulimit|-"
)
for c in "${cases[@]}"; do
  IFS='|' read -r limit environment word absent <<<"$c"
  if [ "$limit" != - ] && [ -n "${YOX_SANITIZED:-}" ]; then
    echo "skipped under the sanitizers: ulimit -n $limit"
    continue
  fi
  # shellcheck disable=SC2086
  # Started as from a terminal, with only the standard descriptors open (ctest leaves others).
  timeout 20 env $environment bash -c '
    for fd in /proc/$$/fd/*; do fd=${fd##*/}; ((fd > 2)) && eval "exec $fd>&-"; done
    [ "$1" = - ] || ulimit -n "$1"
    exec "$2"' limit "$limit" "$yox" 2>err.txt
  status=$?
  lines=$(wc -l <err.txt)
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || { [ "$status" -gt 128 ] && [ "$status" -le 192 ]; } || [ "$lines" -ne 1 ] ||
    ! grep -q "$word" err.txt || { [ "$absent" != - ] && grep -q "$absent" err.txt; }; then
    echo "ulimit -n $limit, $environment: status $status, stderr:"; cat err.txt; exit 1
  fi
  [ ! -e YOXLog.txt ] || { echo "$environment: a log was written without a window"; exit 1; }
  ! ls core* >/dev/null 2>&1 || { echo "$environment: a core file was left"; exit 1; }
  echo "ok: ulimit -n $limit, $environment: $(cat err.txt)"
done

# Offscreen, with settings that are fine, the program starts and writes its launch record.
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.5 QT_FONT_DPI=96 "$yox" 2>err.txt &
pid=$!
for _ in $(seq 100); do [ -s YOXLog.txt ] && break; sleep 0.1; done
kill "$pid"
wait "$pid" 2>/dev/null
grep -q "Simulation launched" YOXLog.txt || { echo "no launch offscreen:"; cat err.txt; exit 1; }
echo "ok: offscreen starts"
