#!/usr/bin/env bash
# Cross-builds the Windows program: installs the tool chain if it is missing, configures
# build-windows/ and builds build-windows/yox.exe (and the Windows test suites).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" windows # sets ROOT and BUILD (the Linux build)
WBUILD="${YOX_WINDOWS_BUILD:-$ROOT/build-windows}"

cmake -S "$ROOT" -B "$WBUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DYOX_WERROR=ON \
  -DYOX_LINUX_YOX="$BUILD/yox" # the session test compares with it
cmake --build "$WBUILD" -j"$(($(nproc) < 4 ? $(nproc) : 4))"
echo "built $WBUILD/yox.exe"
