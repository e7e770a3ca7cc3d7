#!/usr/bin/env bash
# cmake --install into a scratch prefix: the tool runs from there and its manual page reads
# cleanly.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
"$prefix/bin/yox_flowdiagram" --help | grep -q -- '--log FILE'
page=$prefix/share/man/man1/yox_flowdiagram.1
test -s "$page"
if command -v groff >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "$warnings"; exit 1; }
fi
# The tool is for users: it links no test framework.
if readelf -d "$prefix/bin/yox_flowdiagram" | grep -q 'libQt6Test'; then
  echo "the installed yox_flowdiagram links Qt Test" >&2
  exit 1
fi
