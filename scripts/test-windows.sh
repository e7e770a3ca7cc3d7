#!/usr/bin/env bash
# Builds the Windows program and its suites (scripts/build-windows.sh) and runs the suites under
# Wine, each in a Wine prefix of its own; prints ctest's summary.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${YOX_WINDOWS_BUILD:-$ROOT/build-windows}"
"$ROOT/scripts/build-windows.sh" >/dev/null
cd "$BUILD"
exec ctest --output-on-failure -j"$(($(nproc) < 4 ? $(nproc) : 4))"
