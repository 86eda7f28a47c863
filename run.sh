#!/usr/bin/env bash
# Sets everything up and runs Tavimo on its bundled demo site: a demo run (--demo) serves the
# site inside the program on free loopback ports, so a taken port cannot stand in its way,
# and the window's title says it is the demo, with its account demo / demo123.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh tavimo   # the program alone; ./test.sh builds the rest

# The activity log stays where it always is, for reading after the run.
state="${XDG_STATE_HOME:-$HOME/.local/state}"
echo "Demo run (account demo, password demo123); its log: $state/Tavimo/activity.log"

xvfb=""
cleanup() { [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  mkdir -p shots
  echo "No display found: running Tavimo on a virtual display (Xvfb :97)."
  Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp > build/xvfb.log 2>&1 &
  xvfb=$!
  export DISPLAY=:97
  sleep 1
  ( sleep 12; import -window root shots/window.png 2>/dev/null && \
      echo "Screenshot of the window saved to $(pwd)/shots/window.png (Ctrl+C ends the program)." ) &
fi
# A session of its own (temporary home, private bus and keyring): the demo never reads or
# writes your keyring or settings.
scripts/private-session.sh env XDG_STATE_HOME="$state" build/src/tavimo --demo
