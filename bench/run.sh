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
# one ratio, and the table shows the median ratio with the lowest and highest of the rounds.
set -euo pipefail

BUILD="$(cd "${1:?usage: run.sh BUILD_DIR [--quick]}" && pwd)"
QUICK=0
[ "${2:-}" = "--quick" ] && QUICK=1
BIN="$BUILD/bench"
for p in yox_bench_startup bench_floor_dialog bench_x_launch bench_genlog yox_bench_events \
    yox_bench_replay; do
  [ -x "$BIN/$p" ] || { echo "run.sh: $BIN/$p is missing: build the bench target" >&2; exit 1; }
done
[ -x "$BUILD/yox" ] || { echo "run.sh: $BUILD/yox is missing: build the bench target" >&2; exit 1; }
for t in hyperfine Xvfb /usr/bin/time; do
  command -v "$t" >/dev/null || { echo "run.sh: $t is not installed" >&2; exit 1; }
done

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
OFFSCREEN="offscreen:configfile=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/offscreen-screen.json"

if ((QUICK)); then
  RUNS=12 ROUNDS=3 GB_REPS=3 GB_TIME=0.1 X_RUNS=2 X_CLICKS=7 REPLAY_ROUNDS=2 SMALL_MB=4
  LARGE_MB=16 CHARS_MB=10 BIG_MB=64
else
  RUNS=48 ROUNDS=8 GB_REPS=10 GB_TIME=0.3 X_RUNS=4 X_CLICKS=21 REPLAY_ROUNDS=6 SMALL_MB=25
  LARGE_MB=100 CHARS_MB=300 BIG_MB=1024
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

median_of() { sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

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
  for r in $(seq "$ROUNDS"); do
    awk -v want="$2" '
      /"command": / { cmd = $0; sub(/^[^:]*: "/, "", cmd); sub(/",?$/, "", cmd) }
      /"times": \[/ { inside = 1; next }
      inside && /\]/ { inside = 0 }
      inside && cmd == want { gsub(/[ ,]/, ""); printf "%.4f\n", $0 * 1000 }' "$WORK/$1.$r.json" |
      median_of
    echo
  done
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

# Table rows: figure | YOX | floor | ratio and its spread | goal | verdict.
#   row FIGURE UNIT GOAL YOX_VALUES FLOOR_VALUES
# The values are one a line, one per round, paired by line; YOX and floor show their medians,
# the ratio is the median of the rounds' ratios [lowest - highest]. GOAL "-" for figures kept
# for the record; the verdict reads the median.
ROWS=()
row() {
  local figure=$1 unit=$2 goal=$3 stats
  ROWS+=("$(paste <(printf '%s\n' "$4") <(printf '%s\n' "$5") | awk -v goal="$goal" \
    -v unit="$unit" -v figure="$figure" '
    function num(v) { return sprintf(v >= 1000 ? "%.0f" : v >= 100 ? "%.1f" : v >= 10 ? "%.2f" : "%.3f", v) }
    function median(a, n,   i, j, t) { # sorts a in place
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    NF == 2 && $2 > 0 { ++n; y[n] = $1; f[n] = $2; r[n] = $1 / $2 }
    END {
      g = (goal == "-") ? "-" : "<= " goal "x"
      if (!n) { printf "| %s | n/a | n/a | n/a | %s | %s |\n", figure, g, (goal == "-") ? "(record)" : "n/a"; exit }
      my = median(y, n); mf = median(f, n); mr = median(r, n)
      verdict = (goal == "-") ? "(record)" : (mr <= goal ? "met" : "MISSED")
      printf "| %s | %s %s | %s %s | %.2fx [%.2f-%.2f] | %s | %s |\n", figure, num(my), unit,
        num(mf), unit, mr, r[1], r[n], g, verdict
    }')")
}
NOTES=()
note() { NOTES+=("$*"); }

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
  awk '
    /^    {/ { name = ""; type = ""; rep = 0; t = 0; unit = ""; p = 0; px = 0; fc = 0 }
    /"name":/ { name = $2; gsub(/[",]/, "", name) }
    /"run_type":/ { type = $2; gsub(/[",]/, "", type) }
    /"repetition_index":/ { rep = $2 + 0 }
    /"real_time":/ { t = $2 + 0 }
    /"time_unit":/ { unit = $2; gsub(/[",]/, "", unit) }
    /"paints":/ { p = $2 + 0 }
    /"pixels":/ { px = $2 + 0 }
    /"focus":/ { fc = $2 + 0 }
    /"error_occurred": true/ { type = "error" }
    /^    }/ && type == "iteration" {
      f = (unit == "ns") ? 0.001 : (unit == "us") ? 1 : (unit == "ms") ? 1000 : 1e6
      printf "%s %d %.3f %.2f %.0f %.2f\n", name, rep, t * f, p, px, fc
    }' "$WORK/$name.json" | sort -k1,1 -k2,2n >"$WORK/$name.tsv"
}
gb_reps() { awk -v n="$2" '$1 == n { print $3 }' "$WORK/$1.tsv"; }
paint_log() { # paint_log NAME BENCHMARK: "P paint events, X px, F focus changes"
  awk -v n="$2" '$1 == n { printf "%s paint events, %s px, %s focus changes", $4, $5, $6; exit }' \
    "$WORK/$1.tsv"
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
for r in $(seq "$ROUNDS"); do
  for who in yox twin stock; do
    command_of "$who"
    DISPLAY=$XDISPLAY "$BIN/bench_x_launch" --clicks "$X_CLICKS" "$WORK/click.$who.$r" \
      "${cmd[@]}" >>"$LOG" 2>&1
  done
done
click_rounds() {
  for r in $(seq "$ROUNDS"); do cut -d' ' -f"$2" "$WORK/click.$1.$r" | median_of; echo; done
}
click_pixels() { cat "$WORK"/click."$1".* | awk '{ s += $2 } END { if (NR) printf "%.0f", s / NR }'; }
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
    "$(gb_reps durable BM_Durable_Sync)" "$(gb_reps durable BM_Durable_NoSync)"
else
  note "No durable row: mounting an ext4 image needs root and a loop device."
fi

# ---- 4. big logs -----------------------------------------------------------------------------------
say "launch + Show Log, ${BIG_MB} MiB log vs empty log"
mkdir "$WORK/log-empty" "$WORK/log-big"
: >"$WORK/log-empty/YOXLog.txt"
"$BIN/bench_genlog" records $((BIG_MB * 1048576)) "$WORK/log-big/YOXLog.txt"
QT_QPA_PLATFORM="$OFFSCREEN" hf biglog_off $((RUNS * 2)) -- \
  "big=$S --dir $WORK/log-big --show-log" "empty=$S --dir $WORK/log-empty --show-log"
DISPLAY=$XDISPLAY hf biglog_x $((RUNS * 2)) -- \
  "big=$S --dir $WORK/log-big --show-log" "empty=$S --dir $WORK/log-empty --show-log"
row "Launch + Show Log + its frame, ${BIG_MB} MiB log vs empty log, offscreen" ms 1.05 \
  "$(hf_rounds biglog_off big)" "$(hf_rounds biglog_off empty)"
row "Launch + Show Log + its frame, ${BIG_MB} MiB log vs empty log, Xvfb" ms 1.05 \
  "$(hf_rounds biglog_x big)" "$(hf_rounds biglog_x empty)"
read_bytes() {
  QT_QPA_PLATFORM="$OFFSCREEN" "$S" --dir "$1" --show-log --report 2>&1 | awk '/^read/ { print $2 }'
}
row "Bytes read by that run, ${BIG_MB} MiB log vs empty log" B - \
  "$(read_bytes "$WORK/log-big")" "$(read_bytes "$WORK/log-empty")"
rm -rf "$WORK/log-big"

# ---- 5. replay of one long record ------------------------------------------------------------------
say "Show Log on one long record, the click timed in process, vs glibc getline"
for file in "lines $SMALL_MB" "lines $LARGE_MB" "oneline $SMALL_MB" "oneline $LARGE_MB" \
    "chars $CHARS_MB"; do
  read -r kind mb <<<"$file"
  mkdir "$WORK/$kind-$mb"
  "$BIN/bench_genlog" "$kind" $((mb * 1000000)) "$WORK/$kind-$mb/YOXLog.txt"
  cat "$WORK/$kind-$mb/YOXLog.txt" >/dev/null # into the page cache
done
# yox_bench_replay prints "DIR CLICK_MS GETLINE_MS PEAK_GROWTH_KIB SHOWN" for every round.
# The one-character lines take the longest: fewer rounds of them (the small file first takes
# the process's warm-up click).
QT_QPA_PLATFORM="$OFFSCREEN" "$BIN/yox_bench_replay" "$REPLAY_ROUNDS" \
  "$WORK/lines-$SMALL_MB" "$WORK/lines-$LARGE_MB" "$WORK/oneline-$SMALL_MB" \
  "$WORK/oneline-$LARGE_MB" >"$WORK/replay.txt" 2>>"$LOG"
QT_QPA_PLATFORM="$OFFSCREEN" "$BIN/yox_bench_replay" 3 "$WORK/lines-$SMALL_MB" \
  "$WORK/chars-$CHARS_MB" 2>>"$LOG" | grep "chars-$CHARS_MB" >>"$WORK/replay.txt"
replay() { # replay DIR COLUMN [DIVISOR]: that column of every round
  awk -v d="$WORK/$1" -v c="$2" -v by="${3:-1}" '$1 == d { printf "%.4f\n", $c / by }' \
    "$WORK/replay.txt"
}
for kind in lines oneline; do
  label=$([ $kind = oneline ] && echo "a single line" || echo "80-byte lines, no empty line")
  row "Show Log on one record ($label), click timed: ms per MB at $LARGE_MB MB vs at $SMALL_MB MB" \
    ms/MB 1.15 "$(replay $kind-$LARGE_MB 2 "$LARGE_MB")" "$(replay $kind-$SMALL_MB 2 "$SMALL_MB")"
done
row "Show Log, $LARGE_MB MB of 80-byte lines, no empty line, vs glibc getline loop" ms 2.0 \
  "$(replay lines-$LARGE_MB 2)" "$(replay lines-$LARGE_MB 3)"
row "Show Log, $CHARS_MB MB of one-character lines, vs glibc getline loop" ms 2.0 \
  "$(replay chars-$CHARS_MB 2)" "$(replay chars-$CHARS_MB 3)"
most_kib() { awk -v d="$WORK/$1" '$1 == d { print $4 }' "$WORK/replay.txt" | sort -n | tail -n1; }
note "Memory: the Show Log click raised the process's peak resident set by at most" \
  "$(most_kib chars-$CHARS_MB) KiB on $CHARS_MB MB of one-character lines," \
  "$(most_kib lines-$LARGE_MB) KiB on $LARGE_MB MB and $(most_kib lines-$SMALL_MB) KiB on" \
  "$SMALL_MB MB of 80-byte lines."

# ---- the table -------------------------------------------------------------------------------------
{
  echo "Run $(date '+%Y-%m-%d %H:%M') in $((SECONDS / 60)) min $((SECONDS % 60)) s, $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -n1)," \
    "Qt $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo '?')$( ((QUICK)) && echo ', QUICK run: not for quoting')"
  echo
  echo "| figure | YOX | floor | ratio [spread] | goal | |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${ROWS[@]}"
  echo
  printf '%s\n' "${NOTES[@]}"
} | tee "$TABLE"
echo "(table saved in $TABLE, raw output in $LOG)" >&2
