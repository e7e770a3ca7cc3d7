#!/usr/bin/env bash
# Redraws the flow's state diagram from the program itself: builds yox_flowdiagram (with
# whatever packages are missing, into build/), which walks a hidden simulator, then renders
# docs/flow.dot to docs/flow.svg and docs/flow.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test diagram
yox_build dev "$BUILD" -- yox_flowdiagram
DOCS="$ROOT/docs"
mkdir -p "$DOCS"
QT_QPA_PLATFORM=offscreen "$BUILD/tools/yox_flowdiagram" "$DOCS/flow.dot"
dot -Tsvg "$DOCS/flow.dot" -o "$DOCS/flow.svg"
dot -Tpng -Gdpi=110 "$DOCS/flow.dot" -o "$DOCS/flow.png"
echo "Wrote $DOCS/flow.dot, flow.svg and flow.png"
