#!/usr/bin/env bash
# Cross-builds the Windows program: installs the tool chain if it is missing, configures
# build-windows/ and builds build-windows/yox.exe (and the Windows test suites).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${YOX_WINDOWS_BUILD:-$ROOT/build-windows}"

# What the Windows build and its tests under Wine need, by Debian package name.
PACKAGES=(cmake make g++ g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
          wine64 xvfb xauth openbox wmctrl xdotool imagemagick zip)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DYOX_WERROR=ON \
  -DYOX_LINUX_YOX="${YOX_BUILD_DIR:-$ROOT/build}/yox" # the session test compares with it
cmake --build "$BUILD" -j"$(($(nproc) < 4 ? $(nproc) : 4))"
echo "built $BUILD/yox.exe"
