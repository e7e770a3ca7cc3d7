#!/usr/bin/env bash
# Builds the Windows program and packs it for users: yox-<version>-win64.zip in build-windows/,
# holding yox.exe, the licence and a short read-me.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${YOX_WINDOWS_BUILD:-$ROOT/build-windows}"
"$ROOT/scripts/build-windows.sh" >/dev/null

version=$(sed -n 's/^project(YOX VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
zip="$BUILD/yox-$version-win64.zip"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$BUILD/yox.exe" "$stage/"
# Windows' own editor wants CR LF.
sed 's/$/\r/' "$ROOT/packaging/windows/README.txt" >"$stage/README.txt"
sed 's/$/\r/' "$ROOT/LICENSE" >"$stage/LICENSE"
rm -f "$zip"
(cd "$stage" && zip -q -X "$zip" ./*)
echo "$zip"
