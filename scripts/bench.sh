#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in build-bench/ (Release) and prints the table
# of ratios, whose first line says how long the run took; bench/README.md tells what each figure
# means. As root the run mounts an ext4 image from /var/tmp on a loop device; it writes logs of
# up to 1 GiB in /dev/shm (or $TMPDIR) and removes everything it made at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test bench web
# The browser build's site, for the web rows.
"$ROOT/scripts/build-web.sh" >/dev/null
export YOX_WEB_SITE="${YOX_WEB_BUILD:-$ROOT/build-web}/site"
yox_build bench "${YOX_BENCH_BUILD_DIR:-$ROOT/build-bench}" -- bench
