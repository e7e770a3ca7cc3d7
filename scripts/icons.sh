#!/usr/bin/env bash
# Redraws the larger icons (24 to 256 px) from the scalable one, packaging/icons/icon.svg. The
# 16 and 32 px files are the resources' own pictures: when those change, test_packaging fails
# and writes the new files into the build tree, to be copied over.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" icons
ICONS="$ROOT/packaging/icons"
for size in 24 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$ICONS/icon.svg" -o "$ICONS/icon-$size.png"
done
echo "Wrote $ICONS/icon-{24,48,64,128,256}.png"
