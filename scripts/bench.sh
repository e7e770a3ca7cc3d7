#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in build-bench/ (Release) and prints the table
# of ratios (about two minutes); bench/README.md tells what each figure means.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test bench
yox_build "${YOX_BENCH_BUILD_DIR:-$ROOT/build-bench}" -DCMAKE_BUILD_TYPE=Release -- bench
