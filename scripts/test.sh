#!/usr/bin/env bash
# Builds YOX and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$BUILD"
exec ctest --output-on-failure -j"$(nproc)"
