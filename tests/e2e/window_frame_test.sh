#!/usr/bin/env bash
# Under a window manager that draws a frame and a title bar, the window's outer size is the
# form's 989 x 700, frame included, and its frame stands at 100, 20.
# Usage: window_frame_test.sh <tavimo executable>
set -euo pipefail
exe=$1
source "$(dirname "$0")/desktop.sh"

# A program folder of its own, so no config.ini lands beside the build.
cp "$exe" "$work/tavimo"
cp "$(dirname "$exe")/version.ini" "$work/"

start_desktop
QTWEBENGINE_DISABLE_SANDBOX=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$work/tavimo" >/dev/null 2>&1 &
pids+=($!)

id=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tavimo1\.292' | head -1)
# The frame arrives after the window is mapped: wait until the outer size has settled.
outer=""
for _ in $(seq 100); do
  read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  width=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
  height=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X:/ {print $4}')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y:/ {print $4}')
  outer="$((width + left + right))x$((height + top + bottom)) at $((x - left)),$((y - top)) (frame $left $right $top $bottom)"
  [ "$top" -gt 0 ] && [ "$((width + left + right))x$((height + top + bottom))" = 989x700 ] && break
  sleep 0.1
done
echo "outer size $outer"
case "$outer" in
  "989x700 at 100,20 "*) echo "1 passed, 0 failed" ;;
  *) echo "expected 989x700 at 100,20 with a frame"; echo "0 passed, 1 failed"; exit 1 ;;
esac
