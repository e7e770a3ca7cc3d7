#!/usr/bin/env bash
# Redraws the larger icons from the small ones, so that every size shows the same pixel art. The
# 16 and 32 px files are the resources' own pictures (when those change, test_packaging fails and
# writes the new files into the build tree, to be copied over); the 24 px one is drawn by hand in
# their palette, since no whole scale of either gives 24. Every other size repeats the pixels of
# one of them: 48 px of the 16 px picture, 64, 128 and 256 px of the 32 px one, and the scalable
# icon draws the 32 px picture's pixels as squares.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" icons
ICONS="$ROOT/packaging/icons"
# Pixels only: no gamma, colour or date chunks, which would make the files differ run by run and
# have readers adjust the colours.
png=(-strip -define png:exclude-chunk=all)
convert "$ICONS/icon-16.png" "${png[@]}" -scale 300% "PNG32:$ICONS/icon-48.png"
for times in 2 4 8; do
  convert "$ICONS/icon-32.png" "${png[@]}" -scale "$((times * 100))%" "PNG32:$ICONS/icon-$((times * 32)).png"
done

# One rectangle for each run of same-coloured pixels in a row; transparent pixels are left out.
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<!-- The program'"'"'s icon, the 32 px picture of its resources (scripts/icons.sh). -->'
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32"'
  echo '     shape-rendering="crispEdges">'
  convert "$ICONS/icon-32.png" txt:- | awk '
    NR > 1 {
      split($1, at, /[,:]/)
      x = at[1]; y = at[2]; colour = substr($3, 1, 7); opaque = substr($3, 8, 2) != "00"
      if (run && (y != ry || x != rx + rw || colour != rc || !opaque)) { flush() }
      if (opaque && !run) { run = 1; rx = x; ry = y; rw = 0; rc = colour }
      if (opaque) rw++
    }
    function flush() {
      printf "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"%s\"/>\n", rx, ry, rw, tolower(rc)
      run = 0
    }
    END { if (run) flush() }'
  echo '</svg>'
} >"$ICONS/icon.svg"
echo "Wrote $ICONS/icon-{48,64,128,256}.png and $ICONS/icon.svg"
