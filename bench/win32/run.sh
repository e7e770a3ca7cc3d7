#!/usr/bin/env bash
# Times yox.exe under Wine from its start to the first frame it paints, against the floor, from
# outside through the X server with the Linux build's bench_x_launch, in rounds that take the
# two programs in turn, under one warm Wine server on one Xvfb; and its Show Log click on long
# logs against a ReadFile loop with the same line-end scan; prints the rows.
#   run.sh X-LAUNCH YOX-EXE FLOOR-EXE READ-FLOOR-EXE [ROUNDS [RUNS]]
# A round starts each program RUNS times and gives one ratio of the two medians; the row shows
# the median ratio with the lowest and highest round in brackets (bench/stats.py's row). Wine's
# exit after the window closes, two seconds here, is not timed.
set -euo pipefail
launch=$(realpath "$1")
exe=$(realpath "$2")
floor=$(realpath "$3")
readfloor=$(realpath "$4")
rounds=${5:-10}
runs=${6:-5}
genlog="$(dirname "$launch")/bench_genlog"
STATS="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/stats.py"
command -v Xvfb >/dev/null || { echo "run.sh: Xvfb is not installed" >&2; exit 1; }
[ -x "$launch" ] || {
  echo "run.sh: $launch is missing: cmake --build build --target bench_x_launch" >&2
  exit 1
}
[ -x "$genlog" ] || { echo "run.sh: $genlog is missing: build the Linux bench_genlog" >&2; exit 1; }
WINE="$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)"
WINESERVER="$(command -v /usr/lib/wine/wineserver || command -v wineserver)"
# On tmpfs where there is one, as the Linux rows: the logs are read from memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then work=$(mktemp -d /dev/shm/yox-bench-win.XXXXXX); else work=$(mktemp -d); fi
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  "$WINESERVER" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
WORK=$work
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
start_xvfb
xvfb=$XVFB_PID
export DISPLAY=$XDISPLAY
mkdir -p "$WINEPREFIX" "$work/run"
"$WINESERVER" -p # stays up between runs: every start finds it warm
"$WINE" wineboot -i >/dev/null 2>&1
cd "$work/run"
# One start of each first, so that neither pays for the first load of Wine's libraries.
for program in "$exe" "$floor"; do "$launch" "$work/warm" "$WINE" "$program" >/dev/null 2>&1; done
# bench_x_launch appends "MAP FIRST_FRAME EXIT" per run; each start writes its launch record
# into a new log.
for r in $(seq "$rounds"); do
  for who in yox floor; do
    [ "$who" = yox ] && program=$exe || program=$floor
    for _ in $(seq "$runs"); do
      rm -f YOXLog.txt
      "$launch" "$work/launch.$who.$r" "$WINE" "$program" >>"$work/log.txt" 2>&1
    done
  done
done
first_frames() { # first_frames WHO: the median first frame of each round
  for r in $(seq "$rounds"); do cut -d' ' -f2 "$work/launch.$1.$r" | python3 "$STATS" median; done
}

# Show Log on one long record: the unmodified yox.exe started in the log's directory, Show Log
# clicked through the X server (bench_x_launch --show-log: "CLICK FLOOR GETLINE", of which only
# the click counts here), less the same round's click on a one-record log; the floor is the
# ReadFile loop over the same file under the same Wine server, right before the click, timed
# inside its process ("MS LINE_ENDS").
mkdir "$work/one" "$work/lines" "$work/chars"
printf 'Former State: Null\r\nEvent: Add DSA Local\r\nNew State: Adding Local\r\n\r\n' \
  >"$work/one/YOXLog.txt"
"$genlog" lines 100000000 "$work/lines/YOXLog.txt"
"$genlog" chars 100000000 "$work/chars/YOXLog.txt"
for kind in one lines chars; do cat "$work/$kind/YOXLog.txt" >/dev/null; done # into the page cache
for r in $(seq "$rounds"); do
  for kind in one lines chars; do
    (cd "$work/$kind" && "$WINE" "$readfloor" YOXLog.txt | cut -d' ' -f1 >>"$work/readfloor.$kind" &&
      "$launch" --show-log "$work/showlog.$kind" "$WINE" "$exe" >>"$work/log.txt" 2>&1)
  done
done
showlog_click() { # showlog_click KIND: the click less the same round's click on one record
  paste -d' ' <(cut -d' ' -f1 "$work/showlog.$1") <(cut -d' ' -f1 "$work/showlog.one") |
    python3 "$STATS" diff
}

echo "| figure | YOX | floor | ratio [spread] | rounds | goal | |"
echo "|---|---|---|---|---|---|---|"
python3 "$STATS" row \
  "Start to the first frame it paints under Wine, unmodified \`yox.exe\` vs a bare dialog of the platform from the same template" \
  ms 1.10 "$(first_frames yox)" "$(first_frames floor)"
for kind in lines chars; do
  label=$([ $kind = lines ] && echo "100 MB of 80-byte lines" || echo "100 MB of one-character lines")
  python3 "$STATS" row \
    "Show Log under Wine (unmodified \`yox.exe\` clicked through the X server, less the click on one record), $label, vs a ReadFile loop in 64 KiB blocks finding every line end" \
    ms 1.25 "$(showlog_click $kind)" "$(cat "$work/readfloor.$kind")"
done
printf '| Size of yox.exe (static, stripped) | %d KiB | - | - | - | - | |\n' $(($(stat -c %s "$exe") / 1024))
