#!/usr/bin/env bash
# Builds YOX for the browser: installs the tool chain if it is missing, configures build-web/
# with emscripten and builds the site, build-web/site/, a folder of static files that any
# static server serves. With --serve, then serves it on http://127.0.0.1:8031/ (Ctrl+C ends).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" web # sets ROOT
WEB="${YOX_WEB_BUILD:-$ROOT/build-web}"

# emscripten 3.1.6 wants Debian's own Python first and its Node modules for the link; Node 20
# needs the fetch it brings turned off for the loader of this release.
export PATH="/usr/bin:$PATH" NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$ROOT" -B "$WEB" -DCMAKE_BUILD_TYPE=Release -DYOX_WERROR="${CI:-OFF}" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build "$WEB" -j"${YOX_JOBS:-$(nproc)}"
echo "built $WEB/site"
if [ "${1:-}" = "--serve" ]; then
  echo "serving on http://127.0.0.1:8031/"
  exec python3 -m http.server 8031 --bind 127.0.0.1 --directory "$WEB/site"
fi
