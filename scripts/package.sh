#!/usr/bin/env bash
# Builds the Debian packages yox_<version>_amd64.deb and yox-tools_<version>_amd64.deb with
# Debian's own tools (debhelper and its CMake support, debian/), from a copy of the tracked
# sources (scripts/source-tree.sh), puts them in the project's directory (or in $YOX_DEB_DIR)
# and checks them with lintian. Install them with  apt install ./yox_*.deb ./yox-tools_*.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" deb
OUT="${YOX_DEB_DIR:-$ROOT}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/yox
mkdir -p "$src"

"$ROOT/scripts/source-tree.sh" "$ROOT" "$src"

echo "Building the package in $work"
(cd "$src" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" \
  dpkg-buildpackage -b -us -uc)

changes=$(ls "$work"/yox_*_amd64.changes)
echo "lintian:"
lintian --fail-on error,warning --display-info "$changes"
for deb in "$work"/yox_*_amd64.deb "$work"/yox-tools_*_amd64.deb; do
  cp "$deb" "$OUT/"
  echo "Wrote $OUT/$(basename "$deb")"
done
