#!/usr/bin/env bash
# Sets everything up, starts the bundled demo site and runs Tavimo against it.
# Demo account: demo / demo123. What the program did: http://127.0.0.1:18080/status
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

build/demo-site/tavimo-demo-site > build/demo-site.log 2>&1 &
demo=$!
xvfb=""
cleanup() {
  kill "$demo" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
echo "Demo site running (account demo / demo123); its record: http://127.0.0.1:18080/status"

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
# writes your keyring, and the password it remembers is gone when the program ends.
scripts/private-session.sh build/src/tavimo
