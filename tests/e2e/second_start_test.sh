#!/usr/bin/env bash
# A person starts Tavimo while it runs (minimised): the second start shows and raises the
# running window and ends with status 0 within seconds; it does not run a second program.
# Run inside scripts/private-session.sh (a runtime folder and session of its own).
# Usage: second_start_test.sh <tavimo executable>
set -euo pipefail
exe=$1
source "$(dirname "$0")/desktop.sh"
export QTWEBENGINE_DISABLE_SANDBOX=1

start_desktop
"$exe" --demo >"$work/first.log" 2>&1 &
first=$!
pids+=($first)
id=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tavimo1\.292' | head -1)
xdotool windowminimize --sync "$id"

status=0
SECONDS=0
timeout 30 "$exe" >"$work/second.log" 2>&1 || status=$?
took=$SECONDS

passed=0 failed=0
check() {  # description, then the test command
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "failed: $what"; failed=$((failed + 1)); fi
}
check "the second start ends with 0 (it was $status)" test "$status" -eq 0
check "within seconds (it took ${took}s)" test "$took" -le 10
check "the running window is on the screen again" \
  sh -c "xdotool search --onlyvisible --name '^Tavimo1\\.292' | grep -qx '$id'"
check "the first program still runs" kill -0 "$first"
check "one window only" test "$(xdotool search --onlyvisible --name '^Tavimo1\.292' | wc -l)" -eq 1
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
