#!/usr/bin/env bash
# source-tree.sh ROOT DEST: copies the sources of the checkout ROOT into DEST as the package is
# built from them: the files git tracks (as they are in the working tree), nothing untracked,
# so that a log, a build tree or a scratch file lying in the checkout stays out of the package.
# Outside a git checkout: everything but the build trees, the packages and the log.
set -euo pipefail
root=$1 dest=$2
mkdir -p "$dest"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # A tracked file deleted in the working tree is left out (--ignore-failed-read).
  (cd "$root" && git ls-files -z --cached | tar --null --ignore-failed-read -T - -cf -) |
    tar -C "$dest" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude='./*.deb' --exclude='./YOXLog.txt' -cf - . |
    tar -C "$dest" -xf -
fi
