#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program, its desktop entry, icons, AppStream
# metadata, manual page and licence, each where a desktop finds it, and the validators'
# verdicts on them. The build tree's own install state (install_manifest.txt) is left alone.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
# The install script records what it installed in the build tree; this copy records it in the
# scratch directory instead.
sed "s|file(WRITE \"$build/|file(WRITE \"$scratch/|" "$build/cmake_install.cmake" \
  >"$scratch/cmake_install.cmake"
if ! grep -q "file(WRITE \"$scratch/" "$scratch/cmake_install.cmake"; then
  echo "the install script no longer writes its manifest the way this test expects"; exit 1
fi
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_DO_STRIP=1 -P "$scratch/cmake_install.cmake" >/dev/null
[ -f "$scratch/install_manifest.txt" ]
cd "$prefix"

id=org.yoxsim.yox
desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
test -x bin/yox
grep -qx 'Exec=yox' "$desktop"
grep -qx "Icon=$id" "$desktop"
for size in 16 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/$id.png
  # The PNG header holds width and height as big-endian words at offset 16.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')
  want=" 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
  [ "$dims" = "$want" ] || { echo "$png: $dims"; exit 1; }
done
test -s share/icons/hicolor/scalable/apps/$id.svg
test -s share/man/man1/yox.1
grep -q '^MIT License' share/doc/yox/LICENSE

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./scripts/test.sh installs it)"; exit 1; }
done
# Clean means silent: a hint or a pedantic note is a finding too.
out=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$out" ] || { echo "desktop-file-validate: $out"; exit 1; }
out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) || { echo "$out"; exit 1; }
if grep -q '^[EWIP]:' <<<"$out"; then echo "appstreamcli: $out"; exit 1; fi
appstreamcli validate-tree --no-net --pedantic --no-color . >/dev/null 2>&1 || {
  appstreamcli validate-tree --no-net --pedantic --no-color .; exit 1; }
echo "installed: $(find . -type f | sort | tr '\n' ' ')"
