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
log_dir="${YOX_WEB_BUILD:-$ROOT/build-web}"
cd "$ROOT/tests/web"
# Debian's Python, which has the websocket client the harness speaks the protocol with.
/usr/bin/python3 -m unittest ${YOX_WEB_TESTS:-discover -p 'test_*.py'}
[ -n "${YOX_WEB_TESTS:-}" ] && exit 0
# And what Orca says of the page: the sessions' Orca run, its program chromium on the site
# (orca_program.py), on an X server of its own (a skip says what is missing, where CI=true a
# failure).
status=0
YOX_WEB_PROFILE="$(mktemp -d "${TMPDIR:-/tmp}/yox-web-orca-XXXXXX")"
export YOX_WEB_PROFILE
trap 'rm -rf "$YOX_WEB_PROFILE"' EXIT
bash "$ROOT/tests/sessions/lib/xvfb_run.sh" -a -s "-screen 0 1280x900x24" \
  bash "$ROOT/tests/sessions/orca_session.sh" "$ROOT/tests/web/orca_program.py" \
  "$ROOT/tests/web/orca_client.py" >"$log_dir/orca-session.log" 2>&1 || status=$?
if [ "$status" -eq 77 ]; then
  echo "web Orca session: $(tail -n 1 "$log_dir/orca-session.log")"
elif [ "$status" -ne 0 ]; then
  echo "web Orca session FAILED:"
  cat "$log_dir/orca-session.log"
  exit 1
else
  echo "web Orca session: passed"
fi
