#!/usr/bin/env bash
# The differential run: the same seeded sequences of a user's mouse and keyboard actions on the
# Linux build (offscreen) and on the Windows build under Wine, compared step by step: the log's
# bytes, the enabled controls, the selected row, the focused control and the pane's text after
# every action (see differential.cpp). Prints the first step where they part, for each seed.
#   differential.sh LINUX_PROGRAM WINDOWS_PROGRAM ACTIONS SEED...
set -euo pipefail
linux="$1" windows="$2" actions="$3"
shift 3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ ! -x "$linux" ]; then
  echo "no Linux build at $linux to compare with: skipped"
  exit 77
fi
out="$(mktemp -d "${TMPDIR:-/tmp}/yox-differential-XXXXXX")"
trap 'rm -rf "$out"' EXIT
status=0
for seed in "$@"; do
  QT_QPA_PLATFORM="offscreen:configfile=$here/../qt/offscreen-screen.json" \
    "$linux" "$seed" "$actions" all >"$out/linux" 2>"$out/linux.err" || true
  # The Windows program's standard output ends its lines with CR LF.
  bash "$here/../win32/run-under-wine.sh" "$windows" "$seed" "$actions" all 2>"$out/windows.err" |
    tr -d '\r' >"$out/windows" || true
  if cmp -s "$out/linux" "$out/windows" && [ "$(wc -l <"$out/linux")" -eq $((actions + 1)) ]; then
    echo "seed $seed: $actions actions, the same after every one"
    continue
  fi
  status=1
  step="$({ diff "$out/linux" "$out/windows" || true; } | sed -n '1s/^\([0-9]*\).*/\1/p')"
  echo "seed $seed: the builds part at line ${step:-?} (step $((${step:-1} - 1)))"
  [ -n "$step" ] && [ "$step" -gt 1 ] && echo "  before: $(sed -n "$((step - 1))p" "$out/linux")"
  echo "  Linux:   $(sed -n "${step:-1}p" "$out/linux")"
  echo "  Windows: $(sed -n "${step:-1}p" "$out/windows")"
  [ -s "$out/linux.err" ] && sed 's/^/  Linux says: /' "$out/linux.err" | head -5
done
exit "$status"
