#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds into build/. Sourced by start.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${YOX_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  g++ cmake make pkgconf
  qt6-base-dev libgtest-dev
  fonts-liberation2          # the dialog font's stand-in
  xvfb xauth x11-utils xdotool wmctrl imagemagick openbox   # real X server tests, screenshots
  graphviz                   # the state diagram in docs/
  libbenchmark-dev hyperfine libx11-dev time   # benchmarks and their floors
  libxtst-dev libxdamage-dev   # benchmarks: clicks through the X server (XTest) and its updates (DAMAGE)
  clang libclang-rt-14-dev valgrind clang-format   # fuzzing, memory and format checks
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOX_WERROR="$WERROR" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
