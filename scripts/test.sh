#!/usr/bin/env bash
# Builds YOX with its tests and tools and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test
yox_build dev "$BUILD"
cd "$BUILD"
ctest --output-on-failure -j"${YOX_JOBS:-$(nproc)}"

# ---- the browser build, tested in headless chromium ----
"$ROOT/scripts/test-web.sh"

# ---- the Windows build, cross-compiled and tested under Wine ----
"$ROOT/scripts/test-windows.sh"
