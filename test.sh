#!/usr/bin/env bash
# Sets everything up and runs every test (unit, demo site, GUI and integration, end to end).
# Pass a CTest filter to run fewer, e.g. ./test.sh -R ByteText
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking --disable-component-update"
ctest_args=(--test-dir build --output-on-failure --timeout 600 "$@")
# Every test runs in a session of its own (temporary home and XDG folders, a private bus and
# keyring): nothing reaches the keyring, home or settings of the person running them.
session=(scripts/private-session.sh ctest "${ctest_args[@]}")
if [ -n "${DISPLAY:-}" ]; then
  "${session[@]}"
else
  # GUI tests need a display: give them a virtual one.
  xvfb-run -a -s "-screen 0 1280x1024x24" "${session[@]}"
fi
