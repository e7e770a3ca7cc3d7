#!/usr/bin/env bash
# Builds YOX and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"

# ---- the Windows build, cross-compiled and tested under Wine ----
"$ROOT/scripts/test-windows.sh"
