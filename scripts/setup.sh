#!/usr/bin/env bash
# Installs the Debian packages that the named purposes need (only those missing) and defines
# yox_build. Sourced by the other scripts, with the purposes as arguments:
#   source setup.sh app test     # the program and the test suite
# The purposes and their packages are in packages.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${YOX_BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/packages.sh"

yox_install() {
  local purpose list p
  local -a wanted=() missing=()
  for purpose in "$@"; do
    list="YOX_PACKAGES_${purpose^^}[@]"
    wanted+=("${!list}")
  done
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing the Debian packages that are missing: ${missing[*]}"
  local -a sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run this as root, or install sudo." >&2; exit 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

# yox_build PRESET DIR [cmake options...] [-- targets...]: configures DIR with the configure
# preset PRESET of CMakePresets.json (its settings applied again to an existing tree, the options
# on top) and builds the targets, or everything.
yox_build() {
  local preset=$1 dir=$2
  shift 2
  local -a options=() targets=()
  while (($#)) && [ "$1" != "--" ]; do options+=("$1"); shift; done
  (($#)) && shift && targets=("$@")
  cmake --preset "$preset" -S "$ROOT" -B "$dir" "${options[@]}" >/dev/null
  local -a build=(cmake --build "$dir" -j"${YOX_JOBS:-$(nproc)}")
  ((${#targets[@]})) && build+=(--target "${targets[@]}")
  "${build[@]}"
}

yox_install app "$@"
