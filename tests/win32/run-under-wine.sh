#!/usr/bin/env bash
# Runs one Windows program under Wine on a private X server, in a Wine prefix made for this run
# in a temporary directory, and ends every Wine process of that prefix afterwards.
#   run-under-wine.sh PROGRAM [ARGUMENTS...]
#   run-under-wine.sh --make-template DIR    makes a prefix in DIR for the runs to start from
# With YOX_WINE_TEMPLATE naming such a prefix, a run's own prefix is a copy of it: Wine takes
# several seconds to make a prefix, a copy a moment. The system folder (most of the prefix) is
# linked rather than copied, since a program run never writes there; the registry, which Wine
# rewrites in place, and the users' folders are copies.
set -euo pipefail
WINE="$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)"
WINESERVER="$(command -v /usr/lib/wine/wineserver || command -v wineserver)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ "${1:-}" = "--make-template" ]; then
  export WINEPREFIX="$2"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  TMPDIR="$(mktemp -d)" # for the server's directory, as below
  export TMPDIR
  "$(dirname "$0")/../sessions/lib/xvfb_run.sh" "$WINE" wineboot -i >/dev/null 2>&1
  "$WINESERVER" -w
  rm -rf "$TMPDIR"
  [ -f "$WINEPREFIX/system.reg" ]
  exit
fi

exe="$1"
shift
WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/yox-wine-XXXXXX")"
export WINEPREFIX
# Wine makes its server's directory under the temporary directory: it goes with the prefix.
export TMPDIR="$WINEPREFIX/.tmp"
mkdir "$TMPDIR"
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
if [ -n "${YOX_WINE_TEMPLATE:-}" ] && [ -f "$YOX_WINE_TEMPLATE/system.reg" ]; then
  copy_entries() { # FROM TO: each entry of FROM into TO, linked when it is the system folder
    local entry
    for entry in "$1"/.[!.]* "$1"/*; do
      case "${entry##*/}" in
      '.[!.]*' | '*' | wineserver) ;; # no match, or the template's server
      windows) cp -al "$entry" "$2/" ;;
      drive_c) mkdir "$2/drive_c" && copy_entries "$entry" "$2/drive_c" ;;
      *) cp -a "$entry" "$2/" ;;
      esac
    done
  }
  copy_entries "$YOX_WINE_TEMPLATE" "$WINEPREFIX"
fi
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
  "$(dirname "$0")/../sessions/lib/xvfb_run.sh" -s "-screen 0 ${YOX_WINE_SCREEN:-1280x800}x24" "$WINE" "$exe" "$@"
fi
