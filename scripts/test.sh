#!/usr/bin/env bash
# Builds YOX with its tests and tools and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test
yox_build "$BUILD" -DYOX_BUILD_TESTS=ON
cd "$BUILD"
exec ctest --output-on-failure -j"${YOX_JOBS:-$(nproc)}"
