#!/usr/bin/env bash
# Builds the browser build (scripts/build-web.sh) and runs its suites (tests/web/) in headless
# chromium through the DevTools protocol, each against the site served from loopback by a
# server of its own. Where the tool chain or the browser is missing and cannot be installed,
# says so and skips.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/packages.sh"
missing=()
for p in "${YOX_PACKAGES_WEB[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})) && [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
  echo "SKIPPED: the web suites need these Debian packages, which cannot be installed here" \
    "(not root, no sudo): ${missing[*]}"
  exit 0
fi
"$ROOT/scripts/build-web.sh" >/dev/null
export YOX_WEB_SITE="${YOX_WEB_BUILD:-$ROOT/build-web}/site"
cd "$ROOT/tests/web"
# Debian's Python, which has the websocket client the harness speaks the protocol with.
exec /usr/bin/python3 -m unittest ${YOX_WEB_TESTS:-discover -p 'test_*.py'}
