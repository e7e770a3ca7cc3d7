#!/usr/bin/env bash
# The X servers the sessions and the benchmarks start are theirs alone: a client without the
# server's key (another session's, with a key of its own) is refused, one with it connects.
# Usage: own_xvfb_key.sh
set -uo pipefail
command -v xdpyinfo >/dev/null || { echo "skipped: xdpyinfo is missing"; exit 77; }
WORK=$(mktemp -d)
trap '[ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID"; rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../bench/xvfb.sh"
start_xvfb
DISPLAY=$XDISPLAY xdpyinfo >/dev/null 2>&1 || { echo "the benchmarks' own client cannot connect"; exit 1; }
other=$(mktemp -p "$WORK")
if DISPLAY=$XDISPLAY XAUTHORITY=$other xdpyinfo >/dev/null 2>&1; then
  echo "a client without the key reached the benchmarks' server $XDISPLAY"
  exit 1
fi
echo "the server takes its own clients only"
