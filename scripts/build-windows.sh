#!/usr/bin/env bash
# Cross-builds the Windows program: installs the tool chain if it is missing, configures
# build-windows/ and builds build-windows/yox.exe (and the Windows test suites).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" windows # sets ROOT and BUILD (the Linux build)
WBUILD="${YOX_WINDOWS_BUILD:-$ROOT/build-windows}"

cmake --preset windows -S "$ROOT" -B "$WBUILD" \
  -DYOX_LINUX_YOX="$BUILD/yox" # the session test compares with it
cmake --build "$WBUILD" -j"$(($(nproc) < 4 ? $(nproc) : 4))"
echo "built $WBUILD/yox.exe"
