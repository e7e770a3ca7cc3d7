# start_xvfb: starts Xvfb (XVFB_PID) on a display of its own (XDISPLAY), its log in
# $WORK/xvfb.log; for the benchmark scripts, which source this. A high, random display number:
# the sessions of other work on the machine take the low ones, and one that ends its server by
# number must not end this one. -noreset: by default the server resets itself each time its last
# client leaves, and the next client's connection then waits ~20-30 ms for it.
start_xvfb() {
  for n in $(shuf -i 300-899 -n 20); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    : >"$WORK/display"
    exec {fd}>"$WORK/display"
    Xvfb ":$n" -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec {fd}>&-
    for _ in $(seq 100); do
      grep -q . "$WORK/display" 2>/dev/null && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if grep -q . "$WORK/display" 2>/dev/null; then
      XDISPLAY=":$(head -n1 "$WORK/display")"
      return
    fi
    wait "$XVFB_PID" 2>/dev/null || true
  done
  echo "run.sh: Xvfb did not start" >&2
  cat "$WORK/xvfb.log" >&2
  exit 1
}

