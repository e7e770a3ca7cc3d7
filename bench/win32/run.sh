#!/usr/bin/env bash
# Times yox.exe's start to its first painted frame and exit under Wine against the floor, in
# rounds that alternate the two, under one warm Wine server on one X server; prints the rows.
#   run.sh YOX-STARTUP-EXE FLOOR-EXE YOX-EXE [RUNS]
set -euo pipefail
yox=$(realpath "$1")
floor=$(realpath "$2")
exe=$(realpath "$3")
runs=${4:-30}
for t in hyperfine Xvfb; do
  command -v "$t" >/dev/null || { echo "run.sh: $t is not installed" >&2; exit 1; }
done
WINE="$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)"
WINESERVER="$(command -v /usr/lib/wine/wineserver || command -v wineserver)"
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  "$WINESERVER" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
exec {fd}>&-
for _ in $(seq 100); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$WINEPREFIX"
"$WINESERVER" -p # stays up between runs: every start finds it warm
"$WINE" wineboot -i >/dev/null 2>&1
cd "$work"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/t.json" \
  --prepare 'rm -f YOXLog.txt' "$WINE $yox" "$WINE $floor" >"$work/hyperfine.txt"
read -r a b < <(python3 -c 'import json,sys
r=json.load(open(sys.argv[1]))["results"]
print(*(x["median"]*1000 for x in r))' "$work/t.json")
size=$(stat -c %s "$exe")
printf '| Start-up to first frame + exit under Wine, vs bare dialog of the same template | %.1f ms | %.1f ms | %.2fx | <= 1.10x |\n' \
  "$a" "$b" "$(python3 -c "print($a/$b)")"
printf '| Size of yox.exe (static, stripped) | %d KiB | - | - | - |\n' $((size / 1024))
