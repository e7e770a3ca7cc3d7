#!/usr/bin/env bash
# install_check.sh BUILD SOURCE: cmake --install into a scratch prefix: the program and the tool,
# the desktop entry, icons, AppStream metadata, manual pages and licence, each where a desktop
# finds it, and the validators' verdicts on them as a user runs them; then the uninstall script
# takes away what the install made and nothing else. Last, the package's source tree holds the
# tracked files alone. The build tree's own install state (install_manifest.txt) is left alone.
set -euo pipefail
build=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
# What is there before: another program's desktop entry, and an empty folder of the prefix's.
mkdir -p "$prefix/share/applications" "$prefix/share/man"
echo other >"$prefix/share/applications/other.desktop"
before=$(cd "$prefix" && find . | sort)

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
grep -q '^MIT License' share/doc/yox/LICENSE

# The tool runs from there, links no test framework, and both manual pages read cleanly.
grep -q -- '--log FILE' <<<"$(bin/yox_flowdiagram --help)"
if grep -q 'libQt6Test' <<<"$(readelf -d bin/yox_flowdiagram)"; then
  echo "the installed yox_flowdiagram links Qt Test"; exit 1
fi
for page in share/man/man1/yox.1 share/man/man1/yox_flowdiagram.1; do
  test -s "$page"
  if command -v groff >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
  fi
done

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./scripts/test.sh installs it)"; exit 1; }
done
# Clean means silent: a hint or a pedantic note is a finding too.
out=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$out" ] || { echo "desktop-file-validate: $out"; exit 1; }
# The validation a user runs: without --no-net it also fetches every address the file names
# (a screenshot, a homepage), so it passes only when each one serves. Where there is no network
# an address fails it too, which keeps addresses out until they can be checked.
out=$(appstreamcli validate --no-color "$metainfo" 2>&1) || { echo "appstreamcli validate: $out"; exit 1; }
out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) || { echo "$out"; exit 1; }
if grep -q '^[EWIP]:' <<<"$out"; then echo "appstreamcli: $out"; exit 1; fi
appstreamcli validate-tree --no-net --pedantic --no-color . >/dev/null 2>&1 || {
  appstreamcli validate-tree --no-net --pedantic --no-color .; exit 1; }
echo "installed: $(find . -type f | sort | tr '\n' ' ')"

# The uninstall removes every file and every folder the install made, and keeps what was there.
cmake -DMANIFEST="$scratch/install_manifest.txt" -P "$build/uninstall.cmake" >/dev/null
after=$(find . | sort)
[ "$after" = "$before" ] || { diff <(echo "$before") <(echo "$after"); exit 1; }

# The package is built from the tracked files: an untracked log, or anything else untracked,
# stays out, and git ignores the log the program leaves where it is started.
repo=$scratch/repo
git init -q "$repo"
cp "$source/.gitignore" "$repo/"
echo tracked >"$repo/kept.txt"
git -C "$repo" add .gitignore kept.txt
echo log >"$repo/YOXLog.txt"
echo scratch >"$repo/stray.txt"
untracked=$(git -C "$repo" status --porcelain --untracked-files=all | grep '^??')
[ "$untracked" = "?? stray.txt" ] || { echo "untracked: $untracked"; exit 1; }
"$source/scripts/source-tree.sh" "$repo" "$scratch/tree"
[ "$(cd "$scratch/tree" && find . -type f | sort | tr '\n' ' ')" = "./.gitignore ./kept.txt " ] || {
  find "$scratch/tree"; exit 1; }
