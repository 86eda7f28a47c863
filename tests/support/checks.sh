# Sourced by the shell tests: `fail WHAT` counts a failed check and says it; `finish NAME` ends
# the test with its verdict.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
finish() {
  if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1: all checks passed"
}
