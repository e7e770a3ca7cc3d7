#!/usr/bin/env bash
# CI runs beyond the README's test command:
#   0. the layer's include direction (scripts/check-layers.py) and the formatting;
#   1. every suite built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan);
#   2. the fuzz targets, built by clang (build-fuzz), about a minute in all;
#   3. the lighter suites under valgrind's memcheck, on the normal build.
# It installs nothing itself: scripts/setup.sh, sourced first, installs whatever is missing, then
# the normal build is made. Any failure ends it with a non-zero status.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test ci bench # sets ROOT and BUILD
yox_build dev "$BUILD"

JOBS="$(nproc)"
ASAN_BUILD="${YOX_ASAN_BUILD_DIR:-$ROOT/build-asan}"
FUZZ_BUILD="${YOX_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
FUZZ_SECONDS="${YOX_FUZZ_SECONDS:-30}" # for each of the two targets
MEMCHECK_SUITES=(test_textfile test_framework test_simulation test_replay)

step() { printf '\n==== %s\n' "$*"; }

# Leaks are errors; one-time allocations of the toolkit's system libraries are not ours.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/faults/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

step "The dialog layer's layers: no include cycle, a core without toolkit or system headers"
python3 "$ROOT/scripts/check-layers.py"

step "Formatting (clang-format, the repository's .clang-format)"
(cd "$ROOT" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror)

step "Sanitized build (ASan + UBSan) in $ASAN_BUILD"
# Warnings are held to zero by the normal build; the sanitizers' instrumentation makes GCC warn
# falsely (maybe-uninitialized inside the standard library), so they are not errors here.
cmake --preset asan -S "$ROOT" -B "$ASAN_BUILD" >/dev/null
cmake --build "$ASAN_BUILD" -j"$JOBS"
step "Every suite, sanitized"
(cd "$ASAN_BUILD" && ctest --output-on-failure -j"$JOBS")

step "Fuzz targets (clang) in $FUZZ_BUILD"
cmake --preset fuzz -S "$ROOT" -B "$FUZZ_BUILD" >/dev/null
cmake --build "$FUZZ_BUILD" -j"$JOBS" --target fuzz_log_reader fuzz_replay
corpora="$(mktemp -d)"
trap 'rm -rf "$corpora"' EXIT
mkdir -p "$FUZZ_BUILD/artifacts"
for target in fuzz_log_reader fuzz_replay; do
    step "$target for $FUZZ_SECONDS s"
    mkdir -p "$corpora/$target"
    # New inputs go to a scratch corpus; the committed seeds are only read.
    if ! ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=64" \
        "$FUZZ_BUILD/fuzz/$target" -max_total_time="$FUZZ_SECONDS" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$FUZZ_BUILD/artifacts/$target-" \
        "$corpora/$target" "$ROOT/fuzz/corpus"; then
        echo "$target failed; the input is in $FUZZ_BUILD/artifacts/:" >&2
        ls -l "$FUZZ_BUILD/artifacts" >&2
        exit 1
    fi
done

step "The benchmark programs still build (they run by hand: --target bench)"
# setup.sh installed what they need (the bench purpose), so each target must be there: a
# target that went missing fails here instead of being passed over.
cmake --build "$BUILD" -j"$JOBS" --target yox_bench_startup yox_bench_events yox_bench_replay \
    yox_bench_floor bench_floor_dialog bench_x_launch bench_genlog bench_read_floor

step "Memcheck of the lighter suites (${MEMCHECK_SUITES[*]})"
for suite in "${MEMCHECK_SUITES[@]}"; do
    echo "-- $suite"
    (cd "$BUILD/tests/shared" && QT_QPA_PLATFORM=offscreen timeout 900 \
        valgrind -q --error-exitcode=99 --leak-check=no "./$suite" --gtest_brief=1)
done

step "Sanitized, fuzz and memcheck runs passed"
