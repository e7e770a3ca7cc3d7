#!/usr/bin/env bash
# Runs one Windows program under Wine on a private X server, in a Wine prefix made for this run
# in a temporary directory, and ends every Wine process of that prefix afterwards.
set -euo pipefail
exe="$1"
shift
WINE="$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)"
WINESERVER="$(command -v /usr/lib/wine/wineserver || command -v wineserver)"
WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/yox-wine-XXXXXX")"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
cd "$(dirname "$exe")"
if [ -n "${YOX_WINE_DPI:-}" ]; then
  # The screen's resolution as the user's setting gives it (96 by default).
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$YOX_WINE_DPI" /f \
    >/dev/null 2>&1
  "$WINESERVER" -w
fi
if [ -n "${YOX_WINE_DISPLAY:-}" ]; then
  DISPLAY="$YOX_WINE_DISPLAY" "$WINE" "$exe" "$@"
else
  xvfb-run -a -s "-screen 0 ${YOX_WINE_SCREEN:-1280x800}x24" "$WINE" "$exe" "$@"
fi
