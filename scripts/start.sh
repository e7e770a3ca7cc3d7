#!/usr/bin/env bash
# Builds YOX if needed and starts it. The log "YOXLog.txt" goes to the directory you start it in.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" >/dev/null
exec "$BUILD/yox"
