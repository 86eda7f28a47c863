# Sourced by the end-to-end scripts: a work folder and a display of their own with a window
# manager that draws frames, both gone when the script ends; processes added to `pids` are
# stopped then too.
work=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-e2e.XXXXXX")
display=":$((100 + RANDOM % 400))"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb and openbox on $display and points DISPLAY at it.
start_desktop() {
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
}
