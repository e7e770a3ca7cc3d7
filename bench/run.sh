#!/usr/bin/env bash
# Runs every benchmark against its floor, in one session, and prints one table of ratios.
#
#   bench/run.sh BUILD_DIR [--quick]
#
# BUILD_DIR is a build of this tree with the bench programs in it (the `bench` target builds
# them and calls this). --quick takes fewer samples and smaller files: a smoke run, not
# figures to quote. Needs hyperfine, GNU time (/usr/bin/time), Xvfb; nothing else.
set -euo pipefail

BUILD="$(cd "${1:?usage: run.sh BUILD_DIR [--quick]}" && pwd)"
QUICK=0
[ "${2:-}" = "--quick" ] && QUICK=1
BIN="$BUILD/bench"
for p in yox_bench_startup bench_floor_dialog bench_floor_xlib bench_x_launch bench_genlog \
    yox_bench_events; do
  [ -x "$BIN/$p" ] || { echo "run.sh: $BIN/$p is missing: build the bench target" >&2; exit 1; }
done
for t in hyperfine Xvfb /usr/bin/time; do
  command -v "$t" >/dev/null || { echo "run.sh: $t is not installed" >&2; exit 1; }
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/yox-bench.XXXXXX")"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
LOG="$BIN/bench-log.txt"
trap 'echo "run.sh: a step failed at line $LINENO; its output is in $LOG" >&2' ERR
TABLE="$BIN/bench-results.md"
: >"$LOG"
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

if ((QUICK)); then
  RUNS=12 WARM=1 ROUNDS=2 GB_REPS=2 GB_TIME=0.1 REPLAY_SIZES="4 8 16" BIG_MB=64
else
  RUNS=48 WARM=1 ROUNDS=8 GB_REPS=8 GB_TIME=0.3 REPLAY_SIZES="25 50 100" BIG_MB=1024
fi

say() { printf '== %s\n' "$*" | tee -a "$LOG" >&2; }

# One X server for the whole session. -noreset: by default the server resets itself each time
# its last client leaves, and the next client's connection then waits ~20-30 ms for it; a
# start-up benchmark of one client at a time would time the server's reset.
start_xvfb() {
  exec {fd}>"$WORK/display"
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec {fd}>&-
  for _ in $(seq 100); do
    grep -q . "$WORK/display" 2>/dev/null && break
    sleep 0.1
  done
  XDISPLAY=":$(head -n1 "$WORK/display")"
  [ "$XDISPLAY" != ":" ] || { echo "run.sh: Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
}

# Whole-process timings: hf NAME RUNS WARMUP -- NAME=COMMAND... times every command RUNS times
# in $ROUNDS rounds that take the commands in turn, so that a change in the machine's load
# during the run falls on every command alike; the JSON of each round stays in $WORK.
# median_ms NAME COMMAND_NAME gives a command's median over all rounds.
hf() {
  local name=$1 runs=$2 warm=$3
  shift 4
  local args=()
  for entry in "$@"; do args+=(-n "${entry%%=*}" "${entry#*=}"); done
  for r in $(seq "$ROUNDS"); do
    hyperfine -N --style basic --warmup "$warm" --runs $((runs / ROUNDS)) \
      --export-json "$WORK/$name.$r.json" "${args[@]}" >>"$LOG" 2>&1
  done
}
samples_ms() { # every timed run of one command, in ms, from hyperfine's JSON
  cat "$WORK/$1".*.json | awk -v want="$2" '
    /"command": / { cmd = $0; sub(/^[^:]*: "/, "", cmd); sub(/",?$/, "", cmd) }
    /"times": \[/ { inside = 1; next }
    inside && /\]/ { inside = 0 }
    inside && cmd == want { gsub(/[ ,]/, ""); printf "%.4f\n", $0 * 1000 }'
}
median_ms() { samples_ms "$1" "$2" | median_of; }

# Median peak RSS in KiB of five runs.
rss_kib() {
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f %M -o "$WORK/rss" "$@" >/dev/null 2>&1
    tail -n1 "$WORK/rss"
  done | sort -n | sed -n 3p
}

median_of() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Table rows: figure | YOX | floor | ratio | goal | verdict. row FIGURE VALUE FLOOR UNIT GOAL
# (GOAL "-" for figures kept for the record).
ROWS=()
rates=""
row() {
  local ratio verdict
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
  if [ "$5" = "-" ]; then
    verdict="(record)"
  else
    verdict=$(awk -v r="$ratio" -v g="$5" 'BEGIN { print (r != "n/a" && r <= g) ? "met" : "MISSED" }')
  fi
  ROWS+=("| $1 | $2 $4 | $3 $4 | ${ratio}x | $( [ "$5" = "-" ] && echo - || echo "<= $5x") | $verdict |")
}

start_xvfb
mkdir "$WORK/start"
cd "$WORK/start"
S="$BIN/yox_bench_startup"
F="$BIN/bench_floor_dialog"

# ---- 1. start-up to the first frame and exit ---------------------------------------------------
say "start-up, offscreen"
QT_QPA_PLATFORM=offscreen hf start_off "$RUNS" "$WARM" -- "yox=$S" "floor=$F" "empty=$F --empty"
row "Start-up to first frame + exit, offscreen, vs bare 22-widget dialog" \
  "$(median_ms start_off yox)" "$(median_ms start_off floor)" ms 1.10
row "Start-up, offscreen, vs empty Qt dialog" "$(median_ms start_off yox)" "$(median_ms start_off empty)" ms -

say "start-up, Xvfb $XDISPLAY"
DISPLAY=$XDISPLAY hf start_x "$RUNS" "$WARM" -- "yox=$S" "floor=$F" "empty=$F --empty" \
  "xlib=$BIN/bench_floor_xlib"
row "Start-up to first frame + exit, Xvfb, vs bare 22-widget dialog" \
  "$(median_ms start_x yox)" "$(median_ms start_x floor)" ms 1.10
row "Start-up, Xvfb, vs empty Qt dialog" "$(median_ms start_x yox)" "$(median_ms start_x empty)" ms -
row "Start-up, Xvfb, vs bare Xlib window" "$(median_ms start_x yox)" "$(median_ms start_x xlib)" ms -

say "the real program under Xvfb, closed by WM_DELETE_WINDOW once mapped"
rm -f "$WORK/map_yox" "$WORK/map_floor"
DISPLAY=$XDISPLAY hf real_x "$RUNS" "$WARM" -- \
  "yox=$BIN/bench_x_launch $WORK/map_yox $BUILD/yox" \
  "floor=$BIN/bench_x_launch $WORK/map_floor $F --stay"
row "Real \`yox\`, Xvfb: start to window mapped, vs floor dialog" \
  "$(cut -d' ' -f1 "$WORK/map_yox" | median_of)" "$(cut -d' ' -f1 "$WORK/map_floor" | median_of)" ms -
row "Real \`yox\`, Xvfb: start, first frame, close, exit, vs floor dialog" \
  "$(median_ms real_x yox)" "$(median_ms real_x floor)" ms -

say "peak memory"
row "Peak RSS, offscreen, vs bare 22-widget dialog" \
  "$(QT_QPA_PLATFORM=offscreen rss_kib "$S")" "$(QT_QPA_PLATFORM=offscreen rss_kib "$F")" KiB 1.10
row "Peak RSS, Xvfb, vs bare 22-widget dialog" \
  "$(DISPLAY=$XDISPLAY rss_kib "$S")" "$(DISPLAY=$XDISPLAY rss_kib "$F")" KiB 1.10
row "Peak RSS, Xvfb, vs empty Qt dialog" \
  "$(DISPLAY=$XDISPLAY rss_kib "$S")" "$(DISPLAY=$XDISPLAY rss_kib "$F" --empty)" KiB -

# ---- 2. one event --------------------------------------------------------------------------------
gb() { # gb NAME ENV... : runs the in-process benchmarks into NAME.csv
  local name=$1
  shift
  env "$@" "$BIN/yox_bench_events" --benchmark_repetitions="$GB_REPS" \
    --benchmark_min_time="$GB_TIME" --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$WORK/$name.csv" --benchmark_out_format=csv >>"$LOG" 2>&1
}
gb_us() { # median real time of a benchmark, in microseconds
  awk -F, -v n="\"$2_median\"" '$1 == n {
    t = $3; u = $5; f = (u == "ns") ? 0.001 : (u == "us") ? 1 : (u == "ms") ? 1000 : 1e6
    printf "%.2f", t * f }' "$WORK/$1.csv"
}
say "one event, offscreen"
gb ev_off QT_QPA_PLATFORM=offscreen
say "one event, Xvfb"
gb ev_x DISPLAY="$XDISPLAY"
row "Event end to end (click .. painted), offscreen, vs bare dialog" \
  "$(gb_us ev_off BM_EventShown_Yox)" "$(gb_us ev_off BM_EventShown_Floor)" us 1.10
row "Event end to end (click .. painted), Xvfb, vs bare dialog" \
  "$(gb_us ev_x BM_EventShown_Yox)" "$(gb_us ev_x BM_EventShown_Floor)" us 1.10
row "Event core, dialog not shown, vs bare dialog's handler" \
  "$(gb_us ev_off BM_EventCore_Yox)" "$(gb_us ev_off BM_EventCore_Floor)" us 1.10
row "Event core, dialog not shown, vs one write(2) of a record" \
  "$(gb_us ev_off BM_EventCore_Yox)" "$(gb_us ev_off BM_RecordWrite)" us -

# ---- 3. big logs -----------------------------------------------------------------------------------
say "launch + Show Log, ${BIG_MB} MiB log vs empty log"
mkdir "$WORK/log-empty" "$WORK/log-big"
: >"$WORK/log-empty/YOXLog.txt"
"$BIN/bench_genlog" records $((BIG_MB * 1048576)) "$WORK/log-big/YOXLog.txt"
QT_QPA_PLATFORM=offscreen hf biglog $((RUNS * 2)) "$WARM" -- \
  "big=$S --dir $WORK/log-big --show-log" "empty=$S --dir $WORK/log-empty --show-log"
DISPLAY=$XDISPLAY hf biglog_x $((RUNS * 2)) "$WARM" -- \
  "big=$S --dir $WORK/log-big --show-log" "empty=$S --dir $WORK/log-empty --show-log"
read_big=$(QT_QPA_PLATFORM=offscreen "$S" --dir "$WORK/log-big" --show-log --report 2>&1 |
  awk '/^read/ { print $2 }')
read_empty=$(QT_QPA_PLATFORM=offscreen "$S" --dir "$WORK/log-empty" --show-log --report 2>&1 |
  awk '/^read/ { print $2 }')
rm -rf "$WORK/log-big"
row "Launch + Show Log + its frame, ${BIG_MB} MiB log, vs empty log, offscreen" \
  "$(median_ms biglog big)" "$(median_ms biglog empty)" ms 1.05
row "Launch + Show Log + its frame, ${BIG_MB} MiB log, vs empty log, Xvfb" \
  "$(median_ms biglog_x big)" "$(median_ms biglog_x empty)" ms 1.05
row "Bytes read by that run, ${BIG_MB} MiB log, vs empty log" "$read_big" "$read_empty" B -

say "replay of one long record: sizes $REPLAY_SIZES MB"
commands=("base=$S --dir $WORK/log-empty --show-log")
for kind in oneline lines; do
  for mb in $REPLAY_SIZES; do
    mkdir "$WORK/$kind-$mb"
    "$BIN/bench_genlog" "$kind" $((mb * 1000000)) "$WORK/$kind-$mb/YOXLog.txt"
    commands+=("$kind-$mb=$S --dir $WORK/$kind-$mb --show-log")
  done
done
smallest=${REPLAY_SIZES%% *}
largest=${REPLAY_SIZES##* }
commands+=("wc=wc -l $WORK/lines-$largest/YOXLog.txt")
QT_QPA_PLATFORM=offscreen ROUNDS=3 hf replay 6 0 -- "${commands[@]}"
base=$(median_ms replay base)
per_mb() { # the replay's own time per MB: the launch of an empty log taken off
  awk -v t="$(median_ms replay "$1-$2")" -v b="$base" -v mb="$2" 'BEGIN { printf "%.2f", (t - b) / mb }'
}
for kind in oneline lines; do
  for mb in $REPLAY_SIZES; do rates+="$kind $mb MB: $(per_mb $kind "$mb") ms/MB; "; done
  label=$([ $kind = oneline ] && echo "a single line" || echo "80-byte lines, no empty line")
  row "Replay as one record ($label): ms per MB at $largest MB vs at $smallest MB" \
    "$(per_mb $kind "$largest")" "$(per_mb $kind "$smallest")" ms/MB 1.15
done
row "Replay, $largest MB of lines: ms per MB vs \`wc -l\` reading the same file" \
  "$(per_mb lines "$largest")" \
  "$(awk -v t="$(median_ms replay wc)" -v mb="$largest" 'BEGIN { printf "%.2f", t / mb }')" ms/MB -

# ---- the table -------------------------------------------------------------------------------------
{
  echo "Run $(date '+%Y-%m-%d %H:%M'), $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -n1)," \
    "Qt $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo '?')$( ((QUICK)) && echo ', QUICK run: not for quoting')"
  echo
  echo "| figure | YOX | floor | ratio | goal | |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${ROWS[@]}"
  echo
  echo "Replay rates (launch subtracted): ${rates}"
} | tee "$TABLE"
echo "(table saved in $TABLE, raw output in $LOG)" >&2
