#!/usr/bin/env bash
# Runs every benchmark against its floor, in one session, and prints one table of ratios.
#
#   bench/run.sh BUILD_DIR [--quick]
#
# BUILD_DIR is a build of this tree with the bench programs in it (the `bench` target builds
# them and calls this). --quick takes fewer samples and smaller files: a smoke run, not
# figures to quote. Needs hyperfine, GNU time (/usr/bin/time), Xvfb; as root it also mounts an
# ext4 image on a loop device for the durable-record row.
#
# Every ratio is taken round by round: the commands take turns within a round, a round gives
# one ratio, and the table shows the median ratio with the lowest and highest of the rounds and
# how many rounds there were. The statistics are bench/stats.py's.
set -euo pipefail

BUILD="$(cd "${1:?usage: run.sh BUILD_DIR [--quick]}" && pwd)"
QUICK=0
[ "${2:-}" = "--quick" ] && QUICK=1
BIN="$BUILD/bench"
for p in yox_bench_startup bench_floor_dialog bench_x_launch bench_genlog bench_read_floor \
    yox_bench_events yox_bench_replay; do
  [ -x "$BIN/$p" ] || { echo "run.sh: $BIN/$p is missing: build the bench target" >&2; exit 1; }
done
[ -x "$BUILD/yox" ] || { echo "run.sh: $BUILD/yox is missing: build the bench target" >&2; exit 1; }
for t in hyperfine Xvfb /usr/bin/time python3; do
  command -v "$t" >/dev/null || { echo "run.sh: $t is not installed" >&2; exit 1; }
done

STATS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/stats.py"

# On tmpfs where there is one: a record's sync costs next to nothing there, so the disk's own
# variance stays out of the clicks, which both sides sync alike; what the sync costs on a real
# disk is the durable row's, on ext4.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  WORK="$(mktemp -d /dev/shm/yox-bench.XXXXXX)"
else
  WORK="$(mktemp -d "${TMPDIR:-/tmp}/yox-bench.XXXXXX")"
fi
# The in-process benchmarks make their working directories under TMPDIR.
mkdir "$WORK/tmp"
export TMPDIR="$WORK/tmp"
XVFB_PID=""
MOUNTED=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [ -n "$MOUNTED" ] && umount "$MOUNTED" 2>/dev/null
  rm -rf "$WORK" "${DISK:-}"
}
trap cleanup EXIT
LOG="$BIN/bench-log.txt"
trap 'echo "run.sh: a step failed at line $LINENO; its output is in $LOG" >&2' ERR
TABLE="$BIN/bench-results.md"
: >"$LOG"
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
# The offscreen platform's own screen (800 x 600) is smaller than the window, which would then
# shrink to fit: both sides get the test suite's larger screen.
OFFSCREEN="offscreen:configfile=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/qt/offscreen-screen.json"

# The rows whose rounds spread widely on a shared machine get more of them: the clicks through
# the X server (X_ROUNDS) and Show Log on long records (REPLAY_ROUNDS in process, SHOWLOG_ROUNDS
# from outside).
if ((QUICK)); then
  RUNS=12 ROUNDS=3 GB_REPS=3 GB_TIME=0.1 X_RUNS=2 X_ROUNDS=3 X_CLICKS=7 REPLAY_ROUNDS=2
  SHOWLOG_ROUNDS=3 SMALL_MB=4 LARGE_MB=16 CHARS_MB=10 BIG_MB=64
else
  RUNS=48 ROUNDS=8 GB_REPS=10 GB_TIME=0.3 X_RUNS=4 X_ROUNDS=16 X_CLICKS=21 REPLAY_ROUNDS=12
  SHOWLOG_ROUNDS=16 SMALL_MB=25 LARGE_MB=100 CHARS_MB=300 BIG_MB=1024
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

median_of() { python3 "$STATS" median | tr -d '\n'; }

# Whole-process timings: hf NAME RUNS -- NAME=COMMAND... times every command RUNS times in
# $ROUNDS rounds that take the commands in turn; the JSON of each round stays in $WORK.
hf() {
  local name=$1 runs=$2
  shift 3
  local args=()
  for entry in "$@"; do args+=(-n "${entry%%=*}" "${entry#*=}"); done
  for r in $(seq "$ROUNDS"); do
    hyperfine -N --style basic --warmup 1 --runs $((runs / ROUNDS)) \
      --export-json "$WORK/$name.$r.json" "${args[@]}" >>"$LOG" 2>&1
  done
}
# hf_rounds NAME COMMAND: one command's median of each round, in ms, one a line.
hf_rounds() {
  for r in $(seq "$ROUNDS"); do python3 "$STATS" hyperfine "$WORK/$1.$r.json" "$2"; done
}

# rss_kib ENV COMMAND...: the median peak RSS in KiB of five runs.
rss_kib() {
  local env=$1
  shift
  for _ in 1 2 3 4 5; do
    env "$env" /usr/bin/time -f %M -o "$WORK/rss" "$@" >/dev/null 2>&1
    tail -n1 "$WORK/rss"
  done | median_of
}

# Table rows: figure | YOX | floor | ratio and its spread | rounds | goal | verdict.
#   row FIGURE UNIT GOAL YOX_VALUES FLOOR_VALUES [YOX_NOTE FLOOR_NOTE]
# The values are one a line, one per round, paired by line (see stats.py).
ROWS=()
row() { ROWS+=("$(python3 "$STATS" row "$@")"); }
NOTES=()
note() { NOTES+=("$*"); }

LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)
start_xvfb
mkdir "$WORK/start"
cd "$WORK/start"
S="$BIN/yox_bench_startup"
F="$BIN/bench_floor_dialog"

# command_of WHO: the unmodified program that the X-driven runs start, in cmd.
command_of() {
  case $1 in
    yox) cmd=("$BUILD/yox") ;;
    twin) cmd=("$F" --stay) ;;
    stock) cmd=("$F" --stay --stock) ;;
  esac
}

# ---- 1. start-up ---------------------------------------------------------------------------------
say "start-up from outside, unmodified programs, Xvfb $XDISPLAY"
# bench_x_launch appends "MAP FIRST_FRAME EXIT" per run; a round runs each program $X_RUNS times.
for r in $(seq "$ROUNDS"); do
  for who in yox twin stock; do
    command_of "$who"
    for _ in $(seq "$X_RUNS"); do
      DISPLAY=$XDISPLAY "$BIN/bench_x_launch" "$WORK/launch.$who.$r" "${cmd[@]}" >>"$LOG" 2>&1
    done
  done
done
launch_rounds() { # launch_rounds WHO COLUMN: the median of each round
  for r in $(seq "$ROUNDS"); do cut -d' ' -f"$2" "$WORK/launch.$1.$r" | median_of; echo; done
}
row "Start to the first frame it paints, Xvfb, unmodified \`yox\` vs twin floor" ms 1.10 \
  "$(launch_rounds yox 2)" "$(launch_rounds twin 2)"
row "Start to the first frame it paints, Xvfb, vs stock Qt dialog" ms - \
  "$(launch_rounds yox 2)" "$(launch_rounds stock 2)"
row "Start, first frame, closed by the window system, exit, Xvfb, vs twin floor" ms - \
  "$(launch_rounds yox 3)" "$(launch_rounds twin 3)"

say "start-up and exit as whole processes, offscreen"
QT_QPA_PLATFORM="$OFFSCREEN" hf start_off "$RUNS" -- "yox=$S" "twin=$F" "stock=$F --stock" \
  "empty=$F --empty"
row "Start to first frame + exit, offscreen, vs twin floor" ms 1.10 \
  "$(hf_rounds start_off yox)" "$(hf_rounds start_off twin)"
row "Start to first frame + exit, offscreen, vs stock Qt dialog" ms - \
  "$(hf_rounds start_off yox)" "$(hf_rounds start_off stock)"
row "Start to first frame + exit, offscreen, vs empty Qt dialog" ms - \
  "$(hf_rounds start_off yox)" "$(hf_rounds start_off empty)"

say "peak memory"
rss_row() { # rss_row FIGURE GOAL ENV FLOOR_ARG...: three rounds of five runs each side
  local pairs
  pairs=$(for _ in 1 2 3; do
    echo "$(rss_kib "$3" "$S") $(rss_kib "$3" "$F" "${@:4}")"
  done)
  row "$1" KiB "$2" "$(cut -d' ' -f1 <<<"$pairs")" "$(cut -d' ' -f2 <<<"$pairs")"
}
rss_row "Peak RSS, offscreen, vs twin floor" 1.10 QT_QPA_PLATFORM="$OFFSCREEN"
rss_row "Peak RSS, Xvfb, vs twin floor" 1.10 DISPLAY="$XDISPLAY"
rss_row "Peak RSS, Xvfb, vs empty Qt dialog" - DISPLAY="$XDISPLAY" --empty

# ---- 2. one click ----------------------------------------------------------------------------------
# gb NAME FILTER ENV...: the in-process benchmarks, every repetition kept (they are the rounds,
# interleaved at random), as "NAME REPETITION MICROSECONDS PAINTS PIXELS FOCUS" in NAME.tsv.
gb() {
  local name=$1 filter=$2
  shift 2
  env "$@" "$BIN/yox_bench_events" --benchmark_filter="$filter" \
    --benchmark_repetitions="$GB_REPS" --benchmark_min_time="$GB_TIME" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$WORK/$name.json" --benchmark_out_format=json >>"$LOG" 2>&1
  python3 "$STATS" gbench "$WORK/$name.json" >"$WORK/$name.tsv"
}
gb_reps() { python3 "$STATS" select "$WORK/$1.tsv" "$2" 3; }
paint_log() { # paint_log NAME BENCHMARK: "P paint events, X px, F focus changes"
  local _n _r _t p px fc
  read -r _n _r _t p px fc _ < <(grep "^$2 " "$WORK/$1.tsv")
  printf '%s paint events, %s px, %s focus changes' "$p" "$px" "$fc"
}
# tail_of NAME BENCHMARK: "99th percentile P ms, worst W ms" of every click of every repetition
# (the last repetition's counters cover them all).
tail_of() {
  local _n _r _t _p _px _fc p99 worst
  read -r _n _r _t _p _px _fc p99 worst < <(grep "^$2 " "$WORK/$1.tsv" | sort -k2,2n | tail -n1)
  python3 -c 'import sys; print(f"99th percentile {float(sys.argv[1]) / 1000:.2f} ms, worst {float(sys.argv[2]) / 1000:.2f} ms")' \
    "$p99" "$worst"
}
say "one click in process, offscreen"
gb ev_off '-BM_Durable' QT_QPA_PLATFORM="$OFFSCREEN"
say "one click in process, Xvfb"
gb ev_x 'BM_EventShown' DISPLAY="$XDISPLAY"
for p in off x; do
  where=$([ $p = off ] && echo offscreen || echo Xvfb)
  row "Click in process (click .. frame painted), $where, vs twin floor" us 1.10 \
    "$(gb_reps ev_$p BM_EventShown_Yox)" "$(gb_reps ev_$p BM_EventShown_Twin)"
  row "Click in process, $where, vs stock Qt dialog" us - \
    "$(gb_reps ev_$p BM_EventShown_Yox)" "$(gb_reps ev_$p BM_EventShown_Stock)"
  yox_log=$(paint_log ev_$p BM_EventShown_Yox)
  twin_log=$(paint_log ev_$p BM_EventShown_Twin)
  note "Paint log per click, $where: YOX $yox_log; twin floor $twin_log" \
    "($([ "$yox_log" = "$twin_log" ] && echo "the same" || echo "NOT the same"));" \
    "stock dialog $(paint_log ev_$p BM_EventShown_Stock)."
done
row "Click core, dialog not shown, vs twin floor's handler" us 1.10 \
  "$(gb_reps ev_off BM_EventCore_Yox)" "$(gb_reps ev_off BM_EventCore_Floor)"
row "Click core, dialog not shown, vs one write(2) and fdatasync of a record" us - \
  "$(gb_reps ev_off BM_EventCore_Yox)" "$(gb_reps ev_off BM_RecordWrite)"

say "one click through the X server (XTest press .. last DAMAGE before 60 ms quiet)"
# bench_x_launch --clicks appends "MS PIXELS" per click; a round runs each program once.
mkdir "$WORK/click"
cd "$WORK/click"
for r in $(seq "$X_ROUNDS"); do
  for who in yox twin stock; do
    command_of "$who"
    DISPLAY=$XDISPLAY "$BIN/bench_x_launch" --clicks "$X_CLICKS" "$WORK/click.$who.$r" \
      "${cmd[@]}" >>"$LOG" 2>&1
  done
done
click_rounds() {
  for r in $(seq "$X_ROUNDS"); do cut -d' ' -f"$2" "$WORK/click.$1.$r" | median_of; echo; done
}
click_pixels() { cat "$WORK"/click."$1".* | cut -d' ' -f2 | python3 "$STATS" mean | cut -d. -f1; }
row "Click through the X server, unmodified \`yox\` vs twin floor" ms 1.10 \
  "$(click_rounds yox 1)" "$(click_rounds twin 1)"
row "Click through the X server, vs stock Qt dialog" ms - \
  "$(click_rounds yox 1)" "$(click_rounds stock 1)"
note "Pixels the server reported updated per click: YOX $(click_pixels yox), twin floor" \
  "$(click_pixels twin), stock dialog $(click_pixels stock)."
cd "$WORK/start"

# ---- 3. durable records ------------------------------------------------------------------------------
say "a click with its record synced to the device, against the same click without"
DURABLE_DIR=""
if [ "$(id -u)" -eq 0 ] && command -v mkfs.ext4 >/dev/null; then
  # The image on the machine's disk, not on tmpfs, so that a sync reaches a device.
  DISK="$(mktemp -d "${YOX_BENCH_DISK_DIR:-/var/tmp}/yox-bench-disk.XXXXXX")"
  truncate -s 256M "$DISK/ext4.img"
  mkdir "$DISK/ext4"
  if mkfs.ext4 -q -F "$DISK/ext4.img" >>"$LOG" 2>&1 &&
    mount -o loop "$DISK/ext4.img" "$DISK/ext4" >>"$LOG" 2>&1; then
    MOUNTED="$DISK/ext4"
    DURABLE_DIR="$DISK/ext4"
  fi
fi
if [ -n "$DURABLE_DIR" ]; then
  TMPDIR="$DURABLE_DIR" gb durable 'BM_Durable' QT_QPA_PLATFORM="$OFFSCREEN"
  row "Click with its record synced vs the same click without, ext4 on a loop device" us - \
    "$(gb_reps durable BM_Durable_Sync)" "$(gb_reps durable BM_Durable_NoSync)" \
    "$(tail_of durable BM_Durable_Sync)" "$(tail_of durable BM_Durable_NoSync)"
else
  note "No durable row: mounting an ext4 image needs root and a loop device."
fi

# ---- 4. big logs -----------------------------------------------------------------------------------
say "launch + Show Log, ${BIG_MB} MiB log of records vs empty log: Show Log reads no further than its record"
mkdir "$WORK/log-empty" "$WORK/log-big"
: >"$WORK/log-empty/YOXLog.txt"
"$BIN/bench_genlog" records $((BIG_MB * 1048576)) "$WORK/log-big/YOXLog.txt"
QT_QPA_PLATFORM="$OFFSCREEN" hf biglog_off $((RUNS * 2)) -- \
  "big=$S --dir $WORK/log-big --show-log" "empty=$S --dir $WORK/log-empty --show-log"
DISPLAY=$XDISPLAY hf biglog_x $((RUNS * 2)) -- \
  "big=$S --dir $WORK/log-big --show-log" "empty=$S --dir $WORK/log-empty --show-log"
row "Show Log does not read ahead: launch + Show Log + its frame, ${BIG_MB} MiB of records vs empty log, offscreen" ms 1.05 \
  "$(hf_rounds biglog_off big)" "$(hf_rounds biglog_off empty)"
row "Show Log does not read ahead: the same, Xvfb" ms 1.05 \
  "$(hf_rounds biglog_x big)" "$(hf_rounds biglog_x empty)"
read_bytes() {
  QT_QPA_PLATFORM="$OFFSCREEN" "$S" --dir "$1" --show-log --report 2>&1 | sed -n 's/^read \([0-9]*\) .*/\1/p'
}
row "Show Log does not read ahead: bytes read by that run, ${BIG_MB} MiB of records vs empty log" B - \
  "$(read_bytes "$WORK/log-big")" "$(read_bytes "$WORK/log-empty")"
rm -rf "$WORK/log-big"

# ---- 5. replay of one long record ------------------------------------------------------------------
say "Show Log on one long record, vs reading the file at the least (64 KiB blocks, every line end found) and glibc getline"
mkdir "$WORK/one"
printf 'Former State: Null\r\nEvent: Add DSA Local\r\nNew State: Adding Local\r\n\r\n' \
  >"$WORK/one/YOXLog.txt"
for file in "lines $SMALL_MB" "lines $LARGE_MB" "oneline $SMALL_MB" "oneline $LARGE_MB" \
    "chars $CHARS_MB"; do
  read -r kind mb <<<"$file"
  mkdir "$WORK/$kind-$mb"
  "$BIN/bench_genlog" "$kind" $((mb * 1000000)) "$WORK/$kind-$mb/YOXLog.txt"
  cat "$WORK/$kind-$mb/YOXLog.txt" >/dev/null # into the page cache
done

# From outside: the unmodified program started in the log's directory, Show Log clicked through
# the X server, less the same click on a one-record log; bench_x_launch reads the file at the
# least and with getline right before the click. "CLICK FLOOR GETLINE" per run, a round taking
# the three logs in turn.
for r in $(seq "$SHOWLOG_ROUNDS"); do
  for kind in one "lines-$LARGE_MB" "chars-$CHARS_MB"; do
    (cd "$WORK/$kind" && DISPLAY=$XDISPLAY "$BIN/bench_x_launch" --show-log "$WORK/showlog.$kind" \
      "$BUILD/yox" >>"$LOG" 2>&1)
  done
done
showlog() { cut -d' ' -f"$2" "$WORK/showlog.$1"; }
# showlog_click KIND: the click on that log less the same round's click on one record.
showlog_click() { paste -d' ' <(showlog "$1" 1) <(showlog one 1) | python3 "$STATS" diff; }
for kind in "lines-$LARGE_MB" "chars-$CHARS_MB"; do
  label=$([ "$kind" = "lines-$LARGE_MB" ] && echo "$LARGE_MB MB of 80-byte lines, no empty line" ||
    echo "$CHARS_MB MB of one-character lines")
  row "Show Log from outside (Xvfb, unmodified \`yox\`, less the click on one record), $label, vs the physical floor" \
    ms 1.5 "$(showlog_click "$kind")" "$(showlog "$kind" 2)"
  row "Show Log from outside, $label, vs glibc getline loop" ms - \
    "$(showlog_click "$kind")" "$(showlog "$kind" 3)"
done

# In process: yox_bench_replay prints "DIR CLICK_MS FLOOR_MS GETLINE_MS PEAK_GROWTH_KIB SHOWN" for
# every round. The getline loop over the one-character lines takes seconds: those get a process
# of their own with fewer rounds (the small file first takes the process's warm-up click). Each
# process clicks on one record too, the part of a click that is not reading.
QT_QPA_PLATFORM="$OFFSCREEN" "$BIN/yox_bench_replay" "$REPLAY_ROUNDS" \
  "$WORK/lines-$SMALL_MB" "$WORK/lines-$LARGE_MB" "$WORK/oneline-$SMALL_MB" \
  "$WORK/oneline-$LARGE_MB" "$WORK/one" >"$WORK/replay.txt" 2>>"$LOG"
QT_QPA_PLATFORM="$OFFSCREEN" "$BIN/yox_bench_replay" $((REPLAY_ROUNDS / 2)) "$WORK/lines-$SMALL_MB" \
  "$WORK/chars-$CHARS_MB" "$WORK/one" >"$WORK/replay-chars.txt" 2>>"$LOG"
# replay DIR COLUMN [DIVISOR [FILE]]: that column of every round
replay() { python3 "$STATS" select "$WORK/${4:-replay}.txt" "$WORK/$1" "$2" "${3:-1}"; }
# replay_click DIR [FILE]: the click less the same round's click on one record
replay_click() {
  paste -d' ' <(replay "$1" 2 1 "${2:-replay}") <(replay one 2 1 "${2:-replay}") |
    python3 "$STATS" diff
}
for kind in lines oneline; do
  label=$([ $kind = oneline ] && echo "a single line" || echo "80-byte lines, no empty line")
  row "Show Log on one record ($label), click timed: ms per MB at $LARGE_MB MB vs at $SMALL_MB MB" \
    ms/MB 1.15 "$(replay $kind-$LARGE_MB 2 "$LARGE_MB")" "$(replay $kind-$SMALL_MB 2 "$SMALL_MB")"
done
row "Show Log in process (less the click on one record), $LARGE_MB MB of 80-byte lines, no empty line, vs the physical floor" \
  ms 1.5 "$(replay_click lines-$LARGE_MB)" "$(replay lines-$LARGE_MB 3)"
row "Show Log in process, $LARGE_MB MB of 80-byte lines, vs glibc getline loop" ms - \
  "$(replay_click lines-$LARGE_MB)" "$(replay lines-$LARGE_MB 4)"
row "Show Log in process (less the click on one record), $CHARS_MB MB of one-character lines, vs the physical floor" \
  ms 1.5 "$(replay_click chars-$CHARS_MB replay-chars)" "$(replay chars-$CHARS_MB 3 1 replay-chars)"
row "Show Log in process, $CHARS_MB MB of one-character lines, vs glibc getline loop" ms - \
  "$(replay_click chars-$CHARS_MB replay-chars)" "$(replay chars-$CHARS_MB 4 1 replay-chars)"

# CPU time, which a loaded machine disturbs less than the wall clock (this machine's counters of
# cycles and instructions are not available to perf): perf stat's task-clock of whole processes,
# in turn, each round: the program's start, Show Log and exit on the long log less the same on
# one record, against bench_read_floor on the long log less on an empty file.
if command -v perf >/dev/null && perf stat -e task-clock -o /dev/null true 2>/dev/null; then
  : >"$WORK/empty.txt"
  cpu_ms() { # cpu_ms COMMAND...: the task-clock of one run, in ms
    perf stat -x, -e task-clock -o "$WORK/perf.txt" "$@" >/dev/null 2>>"$LOG"
    grep ',task-clock,' "$WORK/perf.txt" | cut -d, -f1
  }
  for kind in "lines-$LARGE_MB" "chars-$CHARS_MB"; do
    for r in $(seq "$SHOWLOG_ROUNDS"); do
      echo "$(QT_QPA_PLATFORM="$OFFSCREEN" cpu_ms "$S" --dir "$WORK/$kind" --show-log)" \
        "$(QT_QPA_PLATFORM="$OFFSCREEN" cpu_ms "$S" --dir "$WORK/one" --show-log)" \
        "$(cpu_ms "$BIN/bench_read_floor" "$WORK/$kind/YOXLog.txt")" \
        "$(cpu_ms "$BIN/bench_read_floor" "$WORK/empty.txt")"
    done >"$WORK/cpu.$kind"
    label=$([ "$kind" = "lines-$LARGE_MB" ] && echo "$LARGE_MB MB of 80-byte lines" ||
      echo "$CHARS_MB MB of one-character lines")
    row "Show Log as CPU time (perf stat task-clock: start, Show Log, exit less the same on one record), $label, vs the physical floor's" \
      ms 1.5 "$(cut -d' ' -f1,2 "$WORK/cpu.$kind" | python3 "$STATS" diff)" \
      "$(cut -d' ' -f3,4 "$WORK/cpu.$kind" | python3 "$STATS" diff)"
  done
else
  note "No CPU-time rows: perf stat cannot count task-clock here."
fi
most_kib() { replay "$1" 5 1 "${2:-replay}" | python3 "$STATS" max | cut -d. -f1; }
note "Memory: the Show Log click raised the process's peak resident set by at most" \
  "$(most_kib chars-$CHARS_MB replay-chars) KiB on $CHARS_MB MB of one-character lines," \
  "$(most_kib lines-$LARGE_MB) KiB on $LARGE_MB MB and $(most_kib lines-$SMALL_MB) KiB on" \
  "$SMALL_MB MB of 80-byte lines."

# ---- the browser build, in headless chromium (bench/web/bench_web.py) ----------------------------
if [ -n "${YOX_WEB_SITE:-}" ] && [ -d "$YOX_WEB_SITE" ]; then
  while IFS= read -r line; do ROWS+=("$line"); done < <(
    /usr/bin/python3 "$(dirname "$STATS")/web/bench_web.py" "$YOX_WEB_SITE" \
      $( ((QUICK)) && echo --quick) 2>>"$LOG")
else
  note "No web rows: YOX_WEB_SITE names no built site (scripts/bench.sh builds one)."
fi

# ---- the table -------------------------------------------------------------------------------------
{
  echo "Run $(date '+%Y-%m-%d %H:%M') in $((SECONDS / 60)) min $((SECONDS % 60)) s, $(getconf _NPROCESSORS_ONLN) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -n1)," \
    "Qt $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo '?')$( ((QUICK)) && echo ', QUICK run: not for quoting')"
  echo
  echo "Load average at the start: $LOAD_START; at the end: $(cut -d' ' -f1-3 /proc/loadavg)" \
    "(this run's CPUs: $(taskset -cp $$ 2>/dev/null | sed 's/.*: //' || echo all))"
  echo
  echo "| figure | YOX | floor | ratio [spread] | rounds | goal | |"
  echo "|---|---|---|---|---|---|---|"
  printf '%s\n' "${ROWS[@]}"
  echo
  printf '%s\n' "${NOTES[@]}"
} | tee "$TABLE"
echo "(table saved in $TABLE, raw output in $LOG)" >&2
