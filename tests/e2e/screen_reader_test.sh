#!/usr/bin/env bash
# The window as Orca reads it: the built program, a demo run, on a display and an accessibility
# bus of its own, its tree read over AT-SPI. Run inside scripts/private-session.sh (a session bus
# of its own).
# Usage: screen_reader_test.sh <tavimo executable>
set -euo pipefail
exe=$1
here=$(dirname "$0")
source "$here/desktop.sh"

start_desktop
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
QTWEBENGINE_DISABLE_SANDBOX=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" --demo >"$work/tavimo.log" 2>&1 &
pids+=($!)
# Debian's Python, where python3-pyatspi is.
/usr/bin/python3 "$here/screen_reader_tree.py"
