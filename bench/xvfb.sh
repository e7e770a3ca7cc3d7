# start_xvfb: starts Xvfb (XVFB_PID) on a display of its own (XDISPLAY), its output in
# $WORK/server.txt; for the benchmark scripts, which source this. The server is chosen as the
# sessions choose theirs (tests/sessions/lib/own_xvfb.sh), under the same lock: a server started
# at the same moment as a session's on the same number would let the session's clients reach
# this one (its xdotool, killing "the" program's window, kills the benchmark's). Its key is
# exported in XAUTHORITY, so that only these clients connect. -noreset: by default the server
# resets itself each time its last client leaves, and the next client's connection then waits
# ~20-30 ms for it.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/sessions/lib/own_xvfb.sh"
start_xvfb() {
  if ! own_xvfb "$WORK" -screen 0 1280x1024x24; then
    echo "run.sh: Xvfb did not start" >&2
    cat "$WORK/server.txt" >&2
    exit 1
  fi
  XVFB_PID=$server
  XDISPLAY=$display
  export XAUTHORITY=$WORK/auth
}
