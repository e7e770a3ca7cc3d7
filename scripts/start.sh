#!/usr/bin/env bash
# Builds the program if needed (nothing else: no tests, no tools) and starts it. The log
# "YOXLog.txt" goes to the directory you start it in.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# A tree that test.sh made keeps its tests; a new one is made for the program alone.
if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake --build "$BUILD" -j"${YOX_JOBS:-$(nproc)}" --target yox
else
  yox_build program "$BUILD" -- yox
fi
exec "$BUILD/yox"
