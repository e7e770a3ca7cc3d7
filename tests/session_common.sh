# What the sessions on a real X server share; sourced by each, after its `set` line.
#   session_needs TOOL...  ends the session as skipped (77) when one of them is missing
#   session_start          a working directory of its own, removed at exit with everything in
#                          it, a private runtime directory, and the X server as the program's
#                          platform whatever the calling shell says (CI shells often export
#                          QT_QPA_PLATFORM=offscreen; the suite runs the sessions in one)
#   pids+=(PID)            a process ended at exit

session_needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
}

session_cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}

session_start() {
  work=$(mktemp -d)
  pids=()
  trap session_cleanup EXIT
  cd "$work"
  export XDG_RUNTIME_DIR="$work/runtime"
  export QT_QPA_PLATFORM=xcb
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
}
