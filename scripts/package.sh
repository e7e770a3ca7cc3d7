#!/usr/bin/env bash
# Builds the Debian package yox_<version>_amd64.deb with Debian's own tools (debhelper and its
# CMake support, debian/), from a copy of the sources, puts it in the project's directory (or in
# $YOX_DEB_DIR) and checks it with lintian. Install it with  sudo apt install ./yox_*.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" deb
OUT="${YOX_DEB_DIR:-$ROOT}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/yox
mkdir -p "$src"

# The sources as they are now (new files too), without build trees or anything git ignores.
if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf -) | tar -C "$src" -xf -
else
  tar -C "$ROOT" --exclude='./build*' --exclude='./*.deb' -cf - . | tar -C "$src" -xf -
fi

echo "Building the package in $work"
(cd "$src" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" \
  dpkg-buildpackage -b -us -uc)

changes=$(ls "$work"/yox_*_amd64.changes)
echo "lintian:"
lintian --fail-on error,warning --display-info "$changes"
deb=$(ls "$work"/yox_*_amd64.deb)
cp "$deb" "$OUT/"
echo "Wrote $OUT/$(basename "$deb")"
