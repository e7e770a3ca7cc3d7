#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program, a desktop entry and both icon sizes.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"
test -x bin/yox
grep -qx 'Exec=yox' share/applications/yox.desktop
grep -qx 'Icon=yox' share/applications/yox.desktop
grep -qx 'Name=YOX' share/applications/yox.desktop
for size in 16 32; do
  png=share/icons/hicolor/${size}x${size}/apps/yox.png
  # The PNG header holds width and height as big-endian words at offset 16.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')
  [ "$dims" = " 0 0 0 $size 0 0 0 $size" ] || { echo "$png: $dims"; exit 1; }
done
echo "installed: $(find . -type f | sort | tr '\n' ' ')"
